#include "app/AppDelegate.h"

#include "cloud/VXUpdateTool.h"
#include "engine/VXKeyBoardListener.h"
#include "engine/VXMouseListener.h"
#include "platform/VXWorkspace.h"
#include "store/VXStore.h"
#include "store/VXStoreFollower.h"
#include "store/VXUserInfoTool.h"
#include "ui/kit/popup/VXPopUpFunction.h"
#include "util/VXPlatformTexts.h"
#include "util/VXTexts.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace {
// Calls back once the watched widget's first paint has been handed to the window system.
class FirstPaint : public QObject
{
public:
    FirstPaint(QWidget *widget, std::function<void()> painted) : QObject(widget), m_painted(std::move(painted))
    {
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && m_painted) {
            watched->removeEventFilter(this);
            // Two passes: what the paint pass itself queued (a frame trace, a first layout
            // fix-up) runs before the launch work.
            QTimer::singleShot(0, this, [this] {
                QTimer::singleShot(0, this, [this] {
                    auto painted = std::move(m_painted);
                    deleteLater();
                    painted();
                });
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_painted;
};
} // namespace

AppDelegate::AppDelegate(QObject *parent) : QObject(parent) {}

void AppDelegate::install(QGuiApplication &app, QWidget *mainWindow)
{
    VXUserInfoTool::setWriteFailedHandler([](const QString &reason) {
        VXPopUpFunction::show_resultView(false, (VXIsEnglish() ? QStringLiteral("The account could not be saved: ")
                                                               : QStringLiteral("账户信息无法保存：")) + reason);
    });
    VXWorkspace::setOpenFailedHandler([](const QString &what, const QString &reason) {
        VXPopUpFunction::show_resultView(false, VXText::couldNotOpen(what, reason));
    });
    VXUserInfoTool::setTokenKeptInMemoryHandler(
        [] { VXPopUpFunction::show_resultView(false, VXText::signedInForThisRunOnly()); });
    connect(&app, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        // Taking the keyboard for a recording makes the window lose focus without the user
        // leaving; the recorder itself notices when the user turns to another application.
        if (state != Qt::ApplicationActive && !VXKeyBoardListener::sharedVXKeyBoardListener()->holdsKeyboard())
            applicationWillResignActive();
    });
    if (!mainWindow) {
        QTimer::singleShot(0, this, &AppDelegate::launchOnce);
        return;
    }
    QPointer<AppDelegate> self(this);
    new FirstPaint(mainWindow, [self] {
        if (self)
            self->launchOnce();
    });
    QTimer::singleShot(kLaunchWaitMs, this, &AppDelegate::launchOnce);
}

void AppDelegate::launchOnce()
{
    if (m_launched)
        return;
    m_launched = true;
    applicationDidFinishLaunching();
}

void AppDelegate::applicationDidFinishLaunching()
{
    // The listener follows the mouse's presence only; the mapping is edited, not performed.
    VXMouseListener::sharedVXMouseListener()->startMouseListenerWithEvent(false);
    VXStore::setupStoreConfiguration();
    // The agent and the command line write the same database.
    VXStoreFollower::shared()->start();
    QPointer<AppDelegate> self(this);
    VXUpdateTool::sharedVXUpdateTool()->checkForUpdates([self] {
        if (self && self->m_afterLaunch)
            self->m_afterLaunch();
    });
}

void AppDelegate::applicationWillResignActive()
{
    VXKeyBoardListener::sharedVXKeyBoardListener()->pauseKeyBoardListener();
}
