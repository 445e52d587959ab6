#pragma once
// One shown popup: finds the popup view for a view model by class name, shows it over a cover
// inside a host view, passes its named events to the listeners of the caller, and closes it.
// A process-wide registry keeps every shown manager alive until it is closed.
#include "ui/kit/popup/VXPopUpAnimation.h"

#include <QColor>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSharedPointer>
#include <QVariant>

#include <functional>

class QWidget;
class VXPopUpBaseView;
class VXPopUpContentView;

class VXPopUpManager : public QObject
{
    Q_OBJECT
public:
    using EventBlock = std::function<void(const QVariant &msg)>;
    using StatusBlock = std::function<void(bool)>;
    using Ptr = QSharedPointer<VXPopUpManager>;

    // Clear cover that closes the popup on a click.
    static Ptr showInView(QWidget *host, const QSharedPointer<QObject> &model, const VXPopUpAnimation &anim,
                          StatusBlock statusblock = nullptr);
    // Clear cover; closes on a click as the flag says.
    static Ptr showInView(QWidget *host, const QSharedPointer<QObject> &model, bool coverWithDissmiss,
                          const VXPopUpAnimation &anim, StatusBlock statusblock = nullptr);
    // The popup for the model (nullptr without a model): its view class is the model's class
    // name without "Model", as registered with VXPopUpViewRegistry.
    static Ptr showInView(QWidget *host, const QSharedPointer<QObject> &model, const QColor &coverBgColor,
                          bool coverWithDissmiss, const VXPopUpAnimation &anim, StatusBlock statusblock = nullptr);

    // Stores the listener under the name, replacing an earlier one.
    void addEventListenerWithName(const QString &name, EventBlock block);
    // Calls the listener of that name; a name without one is ignored.
    void performEventWithName(const QString &name, const QVariant &msg = QVariant());
    void close();
    void closeNoAnimation();

    VXPopUpBaseView *baseView() const;
    VXPopUpContentView *contentView() const;

    // The registry of shown popups, keyed by the text of the manager's address.
    static QList<Ptr> liveManagers();
    static bool isLive(const VXPopUpManager *mgr);
    static QString registryKey(const VXPopUpManager *mgr);

private:
    VXPopUpManager() = default;
    void leaveRegistry();

    QPointer<VXPopUpBaseView> m_baseView;
    QPointer<VXPopUpContentView> m_contentView;
    QHash<QString, EventBlock> m_eventDic;
};

// Popup views by class name. Each screen registers its view before showing it
// (VXPopUpViewRegistry::add<VXAboutView>()); the kit's own views are registered already.
namespace VXPopUpViewRegistry {
void add(const QString &viewClassName, std::function<VXPopUpBaseView *()> maker);
template <typename T>
void add()
{
    add(QString::fromLatin1(T::staticMetaObject.className()), [] { return new T; });
}
bool contains(const QString &viewClassName);
// The view class name for a model (its class name without "Model").
QString viewClassNameForModel(const QObject *model);
} // namespace VXPopUpViewRegistry
