#pragma once
// Asks the user for a file to write or to read. The application shows the desktop's own file
// dialog (the XDG portal's where the session has one, through Qt's platform theme) without a
// nested event loop; a test hands a double to VXScreenServices.
#include <QString>

#include <functional>

class QWidget;

class VXFileChooser
{
public:
    // The chosen path; empty when the user cancelled. Runs later, on the GUI thread.
    using Chosen = std::function<void(const QString &path)>;

    virtual ~VXFileChooser() = default;
    static VXFileChooser *shared();

    // A file to write, suggestedName offered in the user's documents folder.
    virtual void chooseFileToSave(QWidget *parent, const QString &title, const QString &suggestedName, Chosen chosen);
    // An existing file to read.
    virtual void chooseFileToOpen(QWidget *parent, const QString &title, Chosen chosen);
};
