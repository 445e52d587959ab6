/*
 * Ties the chooser button to the stored mappings: reload() passes the mapping service's list to
 * the model, and showCurrent() hands the model's selection to the button. A click opens the list,
 * whose events close it and lead to select(), showAdd() or removeSelected(). Adding and removing
 * go to the mapping service first and reload afterwards, since the model selects only names it has
 * been given. Callbacks hold guarded pointers, because a popup can outlast the controller.
 */
#include "ui/appchooser/VXAppChooserController.h"

#include "model/VXActionKeys.h"
#include "ui/appchooser/VXAppAddView.h"
#include "ui/appchooser/VXAppChooserButton.h"
#include "ui/appchooser/VXAppChooserTexts.h"
#include "ui/appchooser/VXAppListView.h"
#include "ui/kit/popup/VXPopUpFunction.h"
#include "ui/kit/style/VXColor.h"
#include "ui/kit/views/VXTitleContentTwoBtnView.h"
#include "ui/services/VXAppCatalog.h"
#include "ui/services/VXMappingService.h"
#include "ui/services/VXScreenServices.h"
#include "util/VXTexts.h"

namespace {
const QString kChoose = QStringLiteral("kAppChooseEvent");
const QString kAdd = QStringLiteral("kAppAddEvent");
const QString kRemove = QStringLiteral("kAppRemoveEvent");
const QString kClose = QStringLiteral("kAppCloseEvent");

void registerViews()
{
    // Registration happens once per process, however many controllers are made, and before
    // showList() or showAdd() can ask for the views.
    static bool done = false;
    if (done)
        return;
    done = true;
    VXPopUpViewRegistry::add<VXAppListView>();
    VXPopUpViewRegistry::add<VXAppAddView>();
}

// An event of a chooser popup closes it, then does its part while the chooser still exists.
void closeThen(const VXPopUpManager::Ptr &mgr, const QString &event, QPointer<VXAppChooserController> self,
               std::function<void(VXAppChooserController &, const QVariant &)> act = {})
{
    // Captured weakly, as a shared pointer kept in the manager's own listener could hold that
    // manager alive.
    QPointer<VXPopUpManager> weak(mgr.data());
    mgr->addEventListenerWithName(event, [weak, self, act = std::move(act)](const QVariant &value) {
        if (weak)
            weak->close();
        // An empty act, as for kClose, means that closing is all there is to do.
        if (self && act)
            act(*self, value);
    });
}
} // namespace

VXAppChooserController::VXAppChooserController(QWidget *host, VXAppChooserButton *button, QObject *parent)
    : QObject(parent), m_host(host), m_button(button)
{
    registerViews();
    VXAppCatalog *catalog = VXScreenServices::of(host).appCatalog;
    // Connected before refresh() below, so that a change reported during that call is not missed.
    // reload() comes first because updateAddPopup() takes the mapped names from the model.
    connect(catalog, &VXAppCatalog::changed, this, [this] {
        reload();
        updateAddPopup();
    });
    if (m_button)
        connect(m_button, &QAbstractButton::clicked, this, [this] { showList(); });
    reload();
    catalog->refresh();
}

void VXAppChooserController::reload()
{
    if (!m_host)
        return;
    const VXScreenServices services = VXScreenServices::of(m_host);
    // True when the selected mapping is gone and all applications took its place. The button is
    // updated before the signal, so listeners find it in agreement with currentApp().
    const bool fellBack = m_model.setMappings(services.mapping->appMappings(services.appCatalog->entries()));
    showCurrent();
    if (fellBack)
        Q_EMIT selectionChanged(currentApp());
}

void VXAppChooserController::showCurrent()
{
    if (!m_button)
        return;
    const VXAppMapping current = m_model.current();
    m_button->setApplication(current.displayName, current.icon, m_model.isAllSelected(), current.installed);
}

bool VXAppChooserController::select(const QString &appName)
{
    // An unknown name changes nothing and emits nothing; the name already selected succeeds and
    // emits again.
    if (!m_model.select(appName))
        return false;
    showCurrent();
    Q_EMIT selectionChanged(currentApp());
    return true;
}

bool VXAppChooserController::addApplication(const QString &appName)
{
    if (!m_host)
        return false;
    const VXScreenServices services = VXScreenServices::of(m_host);
    // Stays empty when no installed application has this record name.
    QString displayName;
    for (const VXAppIdentity &app : VXAppIdentity::installedIn(services.appCatalog->entries()))
        if (app.recordName == appName)
            displayName = app.displayName;
    if (!services.mapping->addApplication(appName, displayName)) {
        VXPopUpFunction::show_resultView(m_host, false, VXAppChooserText::addFailed());
        return false;
    }
    // The model must learn of the new mapping first, or select() would refuse its name.
    reload();
    return select(appName);
}

bool VXAppChooserController::removeSelectedNow()
{
    if (!m_host || m_model.isAllSelected())
        return false;
    const bool removed = VXScreenServices::of(m_host).mapping->removeApplication(currentApp());
    if (!removed)
        VXPopUpFunction::show_resultView(m_host, false, VXText::failed());
    // The model's own select() emits nothing, and with all applications selected reload() sees no
    // fallback. So selectionChanged() goes out once, at the end, whether or not the service
    // removed the mapping.
    m_model.select(QString::fromLatin1(kAppNameAllKey));
    reload();
    showCurrent();
    Q_EMIT selectionChanged(currentApp());
    return removed;
}

void VXAppChooserController::removeSelected()
{
    if (!m_host || m_model.isAllSelected())
        return;
    auto model = VXTitleContentTwoBtnViewModel::title(
        VXAppChooserText::removeThisApplicationsMapping(), VXAppChooserText::removeMappingQuestion(VXAppChooserText::nameInText(currentDisplayName())),
        VXText::cancel(), VXAppChooserText::remove(), QStringLiteral("kLeftBtnChickEvent"),
        QStringLiteral("kRightBtnChickEvent"));
    auto mgr = VXPopUpManager::showInView(m_host, model, VXColor::appStyle_000000(0.5), true, VXPopUpAnimation::fade(),
                                          statusFor(false));
    if (!mgr)
        return;
    QPointer<VXPopUpManager> weak(mgr.data());
    QPointer<VXAppChooserController> self(this);
    mgr->addEventListenerWithName(QStringLiteral("kLeftBtnChickEvent"), [weak](const QVariant &) {
        if (weak)
            weak->close();
    });
    mgr->addEventListenerWithName(QStringLiteral("kRightBtnChickEvent"), [weak, self](const QVariant &) {
        if (weak)
            weak->close();
        // The selection is read anew at the click: if a reload fell back to all applications while
        // the question was open, nothing is removed.
        if (self)
            self->removeSelectedNow();
    });
}

VXPopUpManager::StatusBlock VXAppChooserController::statusFor(bool chooserOpen)
{
    QPointer<VXAppChooserController> self(this);
    // m_status is looked up at each call, so a block set after the popup opened is used too. Only
    // showList() passes chooserOpen as true, so the button's open look follows the list and not
    // the other popups.
    return [self, chooserOpen](bool shown) {
        if (!self)
            return;
        if (chooserOpen && self->m_button)
            self->m_button->setOpen(shown);
        if (self->m_status)
            self->m_status(shown);
    };
}

VXPopUpManager::Ptr VXAppChooserController::showList()
{
    if (!m_host)
        return {};
    reload();
    VXScreenServices::of(m_host).appCatalog->refresh();
    auto model = QSharedPointer<VXAppListViewModel>::create();
    model->rows = m_model.listRows();
    model->setChooseEvent(kChoose);
    model->setAddEvent(kAdd);
    model->setRemoveEvent(kRemove);
    model->setCloseEvent(kClose);
    model->setCanRemove(!m_model.isAllSelected());
    // Qt's bottom edge is top + height - 1: a button at (20, 16) with height 32 ends at y 47,
    // which puts the list at (20, 53). Without a button a fixed point is used.
    const QPoint below = m_button ? m_button->geometry().bottomLeft() + QPoint(0, 6) : QPoint(30, 64);
    model->setPositioning(QPointF(below));
    auto mgr = VXPopUpManager::showInView(m_host, model, true, VXPopUpAnimation::fade(), statusFor(true));
    if (!mgr)
        return mgr;
    QPointer<VXAppChooserController> self(this);
    // The key is the chosen row's record name, or kAppNameAllKey for the first row.
    closeThen(mgr, kChoose, self, [](VXAppChooserController &c, const QVariant &key) { c.select(key.toString()); });
    closeThen(mgr, kAdd, self, [](VXAppChooserController &c, const QVariant &) { c.showAdd(); });
    closeThen(mgr, kRemove, self, [](VXAppChooserController &c, const QVariant &) { c.removeSelected(); });
    closeThen(mgr, kClose, self);
    return mgr;
}

void VXAppChooserController::updateAddPopup()
{
    if (!m_addPopup || !m_host)
        return;
    auto *view = qobject_cast<VXAppAddView *>(m_addPopup->baseView());
    if (!view || !view->model)
        return;
    VXAppCatalog *catalog = VXScreenServices::of(m_host).appCatalog;
    // The popup's own model is refilled in place, which keeps the events showAdd() set on it;
    // updateModel() then hands it to the view again.
    view->model->installed = VXAppIdentity::installedIn(catalog->entries());
    view->model->running = catalog->running();
    view->model->mapped = m_model.mappedNames();
    view->model->setLoaded(catalog->isLoaded());
    view->updateModel(view->model);
}

VXPopUpManager::Ptr VXAppChooserController::showAdd()
{
    if (!m_host)
        return {};
    VXAppCatalog *catalog = VXScreenServices::of(m_host).appCatalog;
    catalog->refresh();
    auto model = QSharedPointer<VXAppAddViewModel>::create();
    // The popup opens with what the catalog holds now, and setLoaded() passes on whether loading
    // is done. A later changed signal refills it through updateAddPopup().
    model->installed = VXAppIdentity::installedIn(catalog->entries());
    model->running = catalog->running();
    model->mapped = m_model.mappedNames();
    model->setLoaded(catalog->isLoaded());
    model->setChooseEvent(kChoose);
    model->setCloseEvent(kClose);
    auto mgr = VXPopUpManager::showInView(m_host, model, VXColor::appStyle_000000(0.5), true, VXPopUpAnimation::fade(),
                                          statusFor(false));
    if (!mgr)
        return mgr;
    m_addPopup = mgr.data();
    QPointer<VXAppChooserController> self(this);
    closeThen(mgr, kChoose, self,
              [](VXAppChooserController &c, const QVariant &key) { c.addApplication(key.toString()); });
    closeThen(mgr, kClose, self);
    return mgr;
}
