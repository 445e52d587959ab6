/*
 * Sets up a file dialog for saving or opening and leaves the rest to show(), which reports the
 * outcome through one callback. Both methods return before the user has answered, and the dialog
 * deletes itself when closed.
 */
#include "ui/services/VXFileChooser.h"

#include "util/VXPlatformTexts.h"

#include <QDir>
#include <QFileDialog>
#include <QStandardPaths>

namespace {

QString filters()
{
    return VXText::schemeFiles() + QStringLiteral(" (*.json);;") + QFileDialog::tr("All Files (*)");
}

// Window-modal and answered through signals: the window's event loop keeps running.
void show(QFileDialog *dialog, VXFileChooser::Chosen chosen)
{
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setNameFilter(filters());
    // Shared by both handlers. finished also comes after a file was picked, following
    // fileSelected; the flag then stops a second call with an empty path. A cancel leaves it
    // false, and the empty path is sent.
    auto answered = std::make_shared<bool>(false);
    QObject::connect(dialog, &QFileDialog::fileSelected, dialog, [chosen, answered](const QString &path) {
        *answered = true;
        chosen(path);
    });
    QObject::connect(dialog, &QFileDialog::finished, dialog, [chosen, answered](int) {
        if (!*answered)
            chosen(QString());
    });
    dialog->open();
}

} // namespace

VXFileChooser *VXFileChooser::shared()
{
    static VXFileChooser instance;
    return &instance;
}

void VXFileChooser::chooseFileToSave(QWidget *parent, const QString &title, const QString &suggestedName, Chosen chosen)
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The dialog belongs to the parent's top-level window and blocks only that one; a null parent
    // gives a dialog without an owner.
    auto *dialog = new QFileDialog(parent ? parent->window() : nullptr, title, QDir(folder).filePath(suggestedName));
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    // Completes a name typed without an extension: "work" is returned as "work.json".
    dialog->setDefaultSuffix(QStringLiteral("json"));
    show(dialog, std::move(chosen));
}

void VXFileChooser::chooseFileToOpen(QWidget *parent, const QString &title, Chosen chosen)
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    auto *dialog = new QFileDialog(parent ? parent->window() : nullptr, title, folder);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    // Accepts only a file that is already there, unlike AnyFile above, which allows a new name.
    dialog->setFileMode(QFileDialog::ExistingFile);
    show(dialog, std::move(chosen));
}
