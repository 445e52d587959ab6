#pragma once
// What the application chooser does: keeps its model in step with the stored mappings and the
// installed applications, opens the list and the add popup, selects, adds (a copy of the
// all-applications mapping) and removes (after a confirmation) an application's mapping. The
// main screen reads currentApp() for every entry it shows or edits and follows
// selectionChanged(). Services come from the VXScreenServices of the host.
#include "ui/appchooser/VXAppChooserModel.h"
#include "ui/kit/popup/VXPopUpManager.h"

#include <QObject>
#include <QPointer>

class VXAppChooserButton;

class VXAppChooserController : public QObject
{
    Q_OBJECT
public:
    // host: the main screen's view, where the popups show; button: the chooser on it.
    VXAppChooserController(QWidget *host, VXAppChooserButton *button, QObject *parent = nullptr);

    const VXAppChooserModel &model() const { return m_model; }
    // The record name of the selected mapping ("kAppNameAllKey" for all applications).
    QString currentApp() const { return m_model.selected(); }
    bool isAllSelected() const { return m_model.isAllSelected(); }
    QString currentDisplayName() const { return m_model.current().displayName; }

    // Reads the mappings again (after a change here or elsewhere).
    void reload();
    bool select(const QString &appName);
    // Makes the application's mapping (when it has none) and selects it; false when it could
    // not be made.
    bool addApplication(const QString &appName);
    // Asks first, then removes the selected application's mapping.
    void removeSelected();
    // Removes it without asking; the chooser goes back to all applications.
    bool removeSelectedNow();

    VXPopUpManager::Ptr showList();
    VXPopUpManager::Ptr showAdd();

    // A status callback for the popups (the main screen quiets its buttons).
    void setStatusBlock(VXPopUpManager::StatusBlock block) { m_status = std::move(block); }

Q_SIGNALS:
    // Another mapping is shown now (or the shown one was changed by removing or adding).
    void selectionChanged(const QString &appName);

private:
    void showCurrent();
    void updateAddPopup();
    VXPopUpManager::StatusBlock statusFor(bool chooserOpen);

    QPointer<QWidget> m_host;
    QPointer<VXAppChooserButton> m_button;
    VXAppChooserModel m_model;
    VXPopUpManager::StatusBlock m_status;
    QPointer<VXPopUpManager> m_addPopup;
};
