#pragma once
// The edits the settings popups and the command line make to a control entry. Each edit is one
// synchronous write transaction of the entry's store (or part of the caller's open one), so it
// is on disk when the call returns and a control is never seen half-changed (a wheel function
// and its direction keys change together). The one exception is storeText.
#include <QString>

#include <functional>
#include <memory>

class VXMouseKeyModel;

namespace VXMouseKeyWriter {

// A button function.
void setActionKey(const std::shared_ptr<VXMouseKeyModel> &entry, const QString &actionKey);
// A wheel function with its two direction keys; a key that is not offered for wheels leaves
// the direction keys as they are.
void setWheelActionKey(const std::shared_ptr<VXMouseKeyModel> &entry, const QString &actionKey);
void setShotMode(const std::shared_ptr<VXMouseKeyModel> &entry, const QString &shotMode);
void setSaveMode(const std::shared_ptr<VXMouseKeyModel> &entry, const QString &saveMode);
void setChickActionKey(const std::shared_ptr<VXMouseKeyModel> &entry, const QString &clickKey);
void setOpenUrlAdd(const std::shared_ptr<VXMouseKeyModel> &entry, const QString &url);
void setOpenFilePath(const std::shared_ptr<VXMouseKeyModel> &entry, const QString &path);
void setOpenFolderPath(const std::shared_ptr<VXMouseKeyModel> &entry, const QString &path);
void setCombination(const std::shared_ptr<VXMouseKeyModel> &entry, quint64 flags, quint16 keyCode);

// The fields whose text a person types or chooses.
enum class TextField { Url, File, Folder };
// Stores a field's text without waiting for the disk: the entry holds it at once, and stored
// hears on the main thread whether it reached the file (an entry of no store hears true at once).
void storeText(const std::shared_ptr<VXMouseKeyModel> &entry, TextField field, const QString &text,
               std::function<void(bool)> stored);

} // namespace VXMouseKeyWriter
