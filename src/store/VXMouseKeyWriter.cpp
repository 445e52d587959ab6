/*
 * Applies single edits to a control entry through the store that holds it. The setters wrap their
 * change in a lambda and pass it to the local write(), which tells apart a missing entry, an entry
 * without a store and a stored one. Edits of screenshot options and key combinations first fetch
 * the linked record inside that same change, so a record made on demand is stored together with
 * the value set on it. storeText takes a separate path: the entry changes during the call, while
 * the commit goes to the background.
 */
#include "store/VXMouseKeyWriter.h"

#include "model/VXFunctionOptions.h"
#include "store/VXMouseKeyModel.h"
#include "store/db/VXObjectStore.h"
#include "util/VXLog.h"

#include <functional>

namespace {

// A null entry is ignored without a log line. A failed transaction is logged only, because the
// setters built on this return nothing; a caller that needs the outcome has to use storeText.
void write(const std::shared_ptr<VXMouseKeyModel> &entry, const std::function<void(VXMouseKeyModel &)> &change)
{
    if (!entry)
        return;
    VXObjectStore *store = entry->store();
    // An entry of no store (a preview) is changed in place.
    if (!store) {
        change(*entry);
        return;
    }
    if (!store->write([&] { change(*entry); }))
        VXLog(VXLogStore, "the change of %@ could not be stored", entry->keyName());
}

// Entries made by the mapping manager always have both linked records; one that lost them
// (a damaged file) gets fresh ones rather than dropping the edit.
std::shared_ptr<VXScreenShotModel> screenShotOf(VXMouseKeyModel &entry)
{
    if (!entry.screenShot())
        entry.setScreenShot(std::make_shared<VXScreenShotModel>());
    return entry.screenShot();
}

std::shared_ptr<VXKeyBoardCombinationModel> combinationOf(VXMouseKeyModel &entry)
{
    if (!entry.combination())
        entry.setCombination(std::make_shared<VXKeyBoardCombinationModel>());
    return entry.combination();
}

} // namespace

namespace VXMouseKeyWriter {

void setActionKey(const std::shared_ptr<VXMouseKeyModel> &entry, const QString &actionKey)
{
    write(entry, [&](VXMouseKeyModel &e) { e.setActionKey(actionKey); });
}

void setWheelActionKey(const std::shared_ptr<VXMouseKeyModel> &entry, const QString &actionKey)
{
    // Looked up before the transaction opens, and empty for a key not offered for wheels; then the
    // action key alone is written.
    const auto option = VXFunctionOptions::wheelOption(actionKey);
    write(entry, [&](VXMouseKeyModel &e) {
        e.setActionKey(actionKey);
        if (option) {
            e.setScrollWheelUpActionKey(option->upActionKey);
            e.setScrollWheelDownActionKey(option->downActionKey);
        }
    });
}

void setShotMode(const std::shared_ptr<VXMouseKeyModel> &entry, const QString &shotMode)
{
    write(entry, [&](VXMouseKeyModel &e) { screenShotOf(e)->setShotMode(shotMode); });
}

void setSaveMode(const std::shared_ptr<VXMouseKeyModel> &entry, const QString &saveMode)
{
    write(entry, [&](VXMouseKeyModel &e) { screenShotOf(e)->setSaveMode(saveMode); });
}

void setChickActionKey(const std::shared_ptr<VXMouseKeyModel> &entry, const QString &clickKey)
{
    write(entry, [&](VXMouseKeyModel &e) { e.setChickActionKey(clickKey); });
}

void setOpenUrlAdd(const std::shared_ptr<VXMouseKeyModel> &entry, const QString &url)
{
    write(entry, [&](VXMouseKeyModel &e) { e.setOpenUrlAdd(url); });
}

void setOpenFilePath(const std::shared_ptr<VXMouseKeyModel> &entry, const QString &path)
{
    write(entry, [&](VXMouseKeyModel &e) { e.setOpenFilePath(path); });
}

void setOpenFolderPath(const std::shared_ptr<VXMouseKeyModel> &entry, const QString &path)
{
    write(entry, [&](VXMouseKeyModel &e) { e.setOpenFolderPath(path); });
}

void setCombination(const std::shared_ptr<VXMouseKeyModel> &entry, quint64 flags, quint16 keyCode)
{
    write(entry, [&](VXMouseKeyModel &e) {
        const auto c = combinationOf(e);
        // The flags are stored as a signed 64-bit number; values below 2^63 pass through the cast
        // unchanged.
        c->setFlags(static_cast<qint64>(flags));
        c->setKeyCode(keyCode);
    });
}

void storeText(const std::shared_ptr<VXMouseKeyModel> &entry, TextField field, const QString &text,
               std::function<void(bool)> stored)
{
    // One change serves both paths below, so a preview and a stored entry treat a field alike.
    const auto change = [field, text](VXMouseKeyModel &e) {
        switch (field) {
        case TextField::Url: e.setOpenUrlAdd(text); break;
        case TextField::File: e.setOpenFilePath(text); break;
        case TextField::Folder: e.setOpenFolderPath(text); break;
        }
    };
    // A null entry and an entry without a store both end up with a null store here. The branch
    // below separates them: the first reports false, the second is changed in place and reports
    // true.
    VXObjectStore *store = entry ? entry->store() : nullptr;
    if (!store) {
        if (entry)
            change(*entry);
        if (stored)
            stored(entry != nullptr);
        return;
    }
    // Copied out because the completion can run after this call has returned, when references to
    // its locals would dangle.
    const QString keyName = entry->keyName();
    // The first lambda captures by reference, so it has to run before writeInBackground returns;
    // only the completion may come later, and it owns everything it uses.
    store->writeInBackground([&] { change(*entry); }, [keyName, stored = std::move(stored)](bool ok) {
        if (!ok)
            VXLog(VXLogStore, "the change of %@ could not be stored", keyName);
        if (stored)
            stored(ok);
    });
}

} // namespace VXMouseKeyWriter
