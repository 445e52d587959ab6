#include "ui/settings/VXOpenPanel.h"

#include <QDir>
#include <QFileDialog>
#include <QStandardPaths>
#include <QUrl>

namespace VXOpenPanel {

QString startFolder()
{
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    // Without a desktop folder the location above is the home folder itself or a path that
    // does not exist.
    if (!desktop.isEmpty() && QDir(desktop).exists())
        return desktop;
    return QDir::homePath();
}

QFileDialog *beginSheet(QWidget *window, bool isOpenFile, std::function<void(const QString &path)> chosen)
{
    auto *panel = new QFileDialog(window);
    panel->setObjectName(QStringLiteral("openPanel"));
    panel->setAttribute(Qt::WA_DeleteOnClose);
    panel->setAcceptMode(QFileDialog::AcceptOpen);
    panel->setFileMode(isOpenFile ? QFileDialog::ExistingFile : QFileDialog::Directory);
    panel->setOption(QFileDialog::ShowDirsOnly, !isOpenFile);
    panel->setDirectory(startFolder());
    QObject::connect(panel, &QFileDialog::accepted, panel, [panel, chosen = std::move(chosen)] {
        const QList<QUrl> urls = panel->selectedUrls();
        // The local path, never the URL text: a name holding "%20" or blanks stays as it is.
        const QString path = urls.isEmpty() ? QString() : urls.first().toLocalFile();
        if (!path.isEmpty() && chosen)
            chosen(path);
    });
    panel->setWindowModality(Qt::WindowModal);
    panel->open();
    return panel;
}

} // namespace VXOpenPanel
