#pragma once
// The panel in which the user picks the file or folder a button opens.
#include <QString>

#include <functional>

class QFileDialog;
class QWidget;

namespace VXOpenPanel {

// Opens a panel for one existing file (isOpenFile) or one folder, modal to window, starting in
// the user's desktop folder (the home folder when there is none). On OK, chosen receives the
// item's local path exactly as the file system spells it; cancelling calls nothing. Returns
// at once; the panel deletes itself when it closes.
QFileDialog *beginSheet(QWidget *window, bool isOpenFile, std::function<void(const QString &path)> chosen);

// The folder the panel starts in.
QString startFolder();

} // namespace VXOpenPanel
