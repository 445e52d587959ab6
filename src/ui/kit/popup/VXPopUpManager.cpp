/*
 * Turns a view model into a shown popup and keeps its manager alive in a registry of strong
 * pointers. The showInView overloads end in one that creates the view by class name, configures
 * and fills it, and hands it to a new overlay. Closing, or destruction of a hosted overlay, takes
 * the manager out of the registry, which may drop the last reference.
 */
#include "ui/kit/popup/VXPopUpManager.h"

#include "ui/kit/VXClassFactory.h"
#include "ui/kit/popup/VXPopUpBaseView.h"
#include "ui/kit/popup/VXPopUpContentView.h"
#include "util/VXLog.h"

namespace {
// Separate from the toast registry in VXPopUpFunction, though both use registryKey; a toast is
// held by both until it closes.
QHash<QString, VXPopUpManager::Ptr> &registry()
{
    // Never destroyed: managers may still be live when the process ends.
    static auto *r = new QHash<QString, VXPopUpManager::Ptr>();
    return *r;
}
} // namespace

namespace VXPopUpViewRegistry {
void add(const QString &viewClassName, std::function<VXPopUpBaseView *()> maker)
{
    VXClassFactory<VXPopUpBaseView>::add(viewClassName, std::move(maker));
}

bool contains(const QString &viewClassName)
{
    return VXClassFactory<VXPopUpBaseView>::contains(viewClassName);
}

QString viewClassNameForModel(const QObject *model)
{
    // A VXPopUpResultViewModel, for example, yields "VXPopUpResultView", so the two class names
    // must keep matching. A null model gives an empty name.
    return model ? VXClassNameWithoutModel(QString::fromLatin1(model->metaObject()->className())) : QString();
}
} // namespace VXPopUpViewRegistry

VXPopUpManager::Ptr VXPopUpManager::showInView(QWidget *host, const QSharedPointer<QObject> &model,
                                               const VXPopUpAnimation &anim, StatusBlock statusblock)
{
    return showInView(host, model, QColor(0, 0, 0, 0), true, anim, std::move(statusblock));
}

VXPopUpManager::Ptr VXPopUpManager::showInView(QWidget *host, const QSharedPointer<QObject> &model,
                                               bool coverWithDissmiss, const VXPopUpAnimation &anim,
                                               StatusBlock statusblock)
{
    return showInView(host, model, QColor(0, 0, 0, 0), coverWithDissmiss, anim, std::move(statusblock));
}

VXPopUpManager::Ptr VXPopUpManager::showInView(QWidget *host, const QSharedPointer<QObject> &model,
                                               const QColor &coverBgColor, bool coverWithDissmiss,
                                               const VXPopUpAnimation &anim, StatusBlock statusblock)
{
    if (!model) {
        VXLog(VXLogDebug, "popup without a model");
        return Ptr();
    }
    // Deleted later rather than at once: a manager often drops out of the registry from inside
    // one of its own callbacks.
    Ptr mgr(new VXPopUpManager(), &QObject::deleteLater);

    const QString viewClass = VXPopUpViewRegistry::viewClassNameForModel(model.data());
    VXPopUpBaseView *view = VXClassFactory<VXPopUpBaseView>::create(viewClass);
    if (!view) {
        VXLog(VXLogDebug, "no popup view registered as %@", viewClass);
        // An unregistered name still gets a plain base view, so the caller receives a manager it
        // can close rather than null.
        view = new VXPopUpBaseView();
    }
    mgr->m_baseView = view;
    view->setMgr(mgr.data());
    // setupConfig has to come before updateModel: views such as VXPopUpResultView create their
    // child widgets in the first and write to them in the second.
    view->setupConfig();
    view->updateModel(model);

    auto *content = new VXPopUpContentView();
    mgr->m_contentView = content;
    content->setMgr(mgr.data());
    content->showInView(host, view, coverBgColor, coverWithDissmiss, anim, QPointF(0, 0), std::move(statusblock));
    if (!host) {
        // Nothing shows it, so nothing will remove it either.
        content->deleteLater();
    } else {
        // A popup shown inside another popup's view goes when that popup goes, without being
        // closed itself; it leaves the registry then.
        QObject::connect(content, &QObject::destroyed, mgr.data(), [m = mgr.data()] { m->leaveRegistry(); });
    }

    registry().insert(registryKey(mgr.data()), mgr);
    return mgr;
}

VXPopUpBaseView *VXPopUpManager::baseView() const
{
    return m_baseView;
}

VXPopUpContentView *VXPopUpManager::contentView() const
{
    return m_contentView;
}

void VXPopUpManager::addEventListenerWithName(const QString &name, EventBlock block)
{
    m_eventDic.insert(name, std::move(block));
}

void VXPopUpManager::performEventWithName(const QString &name, const QVariant &msg)
{
    // A listener stored as an empty function is treated like a missing one, since calling it would
    // throw.
    const auto it = m_eventDic.constFind(name);
    if (it == m_eventDic.constEnd() || !it.value())
        return;
    // Called through a copy, so a listener that replaces its own entry, or adds others, does not
    // destroy the function that is still running.
    const EventBlock block = it.value();
    block(msg);
}

void VXPopUpManager::close()
{
    // The overlay may already have gone with its host; the QPointer is null then and only the
    // registry entry is left to remove.
    if (m_contentView)
        m_contentView->closeView();
    leaveRegistry();
}

void VXPopUpManager::closeNoAnimation()
{
    if (m_contentView)
        m_contentView->closeViewNoAnimation();
    leaveRegistry();
}

void VXPopUpManager::leaveRegistry()
{
    // This can release the last strong pointer. The deleter is deleteLater, so the object remains
    // valid until control returns to the event loop.
    registry().remove(registryKey(this));
}

QList<VXPopUpManager::Ptr> VXPopUpManager::liveManagers()
{
    // The list holds strong pointers, so the managers in it live at least as long as the list
    // does.
    return registry().values();
}

bool VXPopUpManager::isLive(const VXPopUpManager *mgr)
{
    // The pointer is only formatted into a key, not dereferenced.
    return mgr && registry().contains(registryKey(mgr));
}

QString VXPopUpManager::registryKey(const VXPopUpManager *mgr)
{
    return QString::asprintf("%p", static_cast<const void *>(mgr));
}
