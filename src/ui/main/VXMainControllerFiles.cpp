// The sync menu's "Export to file…" and "Import from file…": the same rules as the command
// line's export and import. The file is read and written on a worker thread (it may be a FIFO
// or a slow mount); the store is read and changed on the GUI thread, as a download does.
#include "ui/main/VXMainController.h"

#include "cloud/VXSchemeFile.h"
#include "ui/kit/popup/VXPopUpFunction.h"
#include "ui/services/VXFileChooser.h"
#include "ui/services/VXScreenServices.h"
#include "util/VXPlatformTexts.h"

#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>

namespace {
constexpr char kSuggestedName[] = "vexlo-settings.json";

// What a worker hands back to the GUI thread, by value, so the two threads share no state. Reading
// fills text; writing leaves it empty and uses only ok and problem.
struct FileResult {
    bool ok = false;
    QString text;    // the document read
    QString problem; // why it failed
};

// Runs work on the thread pool and then on the GUI thread, unless context is gone by then.
void offThread(QObject *context, std::function<FileResult()> work, std::function<void(const FileResult &)> then)
{
    // As a child of context the watcher dies with it, and then is never called. The work itself is
    // not cancelled and runs to its end on the pool.
    auto *watcher = new QFutureWatcher<FileResult>(context);
    QObject::connect(watcher, &QFutureWatcher<FileResult>::finished, context, [watcher, then] {
        const FileResult r = watcher->result();
        // Deleted later and not at once, because the watcher is the sender of the signal being
        // handled here.
        watcher->deleteLater();
        then(r);
    });
    // Set only after the connect, so that work which ends at once is still reported.
    watcher->setFuture(QtConcurrent::run(std::move(work)));
}

// Makes a dialog title from a menu text by dropping a final ellipsis: "Import from file…" becomes
// "Import from file". A text without one comes back unchanged.
QString menuTitle(QString text)
{
    if (text.endsWith(QChar(0x2026)))
        text.chop(1);
    return text;
}
} // namespace

void VXMainController::exportToFile()
{
    if (m_fileBusy)
        return;
    QPointer<VXMainController> self(this);
    VXScreenServices::of(m_view).fileChooser->chooseFileToSave(
        m_view, menuTitle(VXText::exportToFile()), QString::fromLatin1(kSuggestedName), [self](const QString &path) {
            // An empty path means that no file was chosen. The view is checked again because it
            // may have gone while the dialog was open.
            if (!self || !self->m_view || path.isEmpty())
                return;
            // Taken from the store here on the GUI thread; the worker gets a finished copy and
            // touches only the file.
            const QString document = VXSchemeFile::exportDocument();
            if (document.isEmpty()) {
                VXPopUpFunction::show_resultView(self->m_view, false,
                                                 VXText::exportFailed(QStringLiteral("the settings database cannot be read")));
                return;
            }
            // Set only now, so the early returns above have no flag to clear.
            self->m_fileBusy = true;
            offThread(
                self,
                [path, document] {
                    FileResult r;
                    r.ok = VXSchemeFile::writeDocument(path, document, &r.problem);
                    return r;
                },
                [self, path](const FileResult &r) {
                    // Needs no check of self: offThread() has the controller as its context and
                    // calls this only while it exists.
                    self->m_fileBusy = false;
                    if (self->m_view)
                        VXPopUpFunction::show_resultView(self->m_view, r.ok,
                                                         r.ok ? VXText::exportedTo(path) : VXText::exportFailed(r.problem));
                    // Told last, when the busy flag is already down, so the handler can start the
                    // next export or import.
                    if (self->m_fileDone)
                        self->m_fileDone(r.ok);
                });
        });
}

void VXMainController::importFromFile()
{
    if (m_fileBusy)
        return;
    QPointer<VXMainController> self(this);
    VXScreenServices::of(m_view).fileChooser->chooseFileToOpen(
        m_view, menuTitle(VXText::importFromFile()), [self](const QString &path) {
            if (!self || !self->m_view || path.isEmpty())
                return;
            self->m_fileBusy = true;
            offThread(
                self,
                [path] {
                    FileResult r;
                    r.ok = VXSchemeFile::readDocument(path, &r.text, &r.problem);
                    // The read failed before the store was touched, and the message says so: the
                    // reason is followed by "; nothing was changed".
                    if (!r.ok)
                        r.problem += QStringLiteral("; nothing was changed");
                    return r;
                },
                [self](const FileResult &read) {
                    // The common end of an import, called directly when the read fails and
                    // otherwise handed to importDocument(). On success the mappings are read again
                    // before the result is shown, so the indicators behind the message are already
                    // up to date.
                    auto finish = [self](bool ok, const QString &problem) {
                        self->m_fileBusy = false;
                        if (ok)
                            self->reloadMappings();
                        if (self->m_view)
                            VXPopUpFunction::show_resultView(self->m_view, ok,
                                                             ok ? VXText::imported() : VXText::importFailed(problem));
                        if (self->m_fileDone)
                            self->m_fileDone(ok);
                    };
                    if (!read.ok) {
                        finish(false, read.problem);
                        return;
                    }
                    // Back on the GUI thread, where the store may be changed.
                    VXSchemeFile::importDocument(read.text, finish);
                });
        });
}
