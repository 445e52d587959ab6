#include "app/AppDelegate.h"

#include "cloud/VXUpdateTool.h"
#include "engine/VXKeyBoardListener.h"
#include "engine/VXMouseListener.h"
#include "store/VXStore.h"
#include "store/VXStoreFollower.h"

#include <QGuiApplication>
#include <QTimer>

AppDelegate::AppDelegate(QObject *parent) : QObject(parent) {}

void AppDelegate::install(QGuiApplication &app)
{
    connect(&app, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        // Taking the keyboard for a recording makes the window lose focus without the user
        // leaving; the recorder itself notices when the user turns to another application.
        if (state != Qt::ApplicationActive && !VXKeyBoardListener::sharedVXKeyBoardListener()->holdsKeyboard())
            applicationWillResignActive();
    });
    QTimer::singleShot(0, this, &AppDelegate::applicationDidFinishLaunching);
}

void AppDelegate::applicationDidFinishLaunching()
{
    // The listener follows the mouse's presence only; the mapping is edited, not performed.
    VXMouseListener::sharedVXMouseListener()->startMouseListenerWithEvent(false);
    VXStore::setupStoreConfiguration();
    // The agent and the command line write the same database.
    VXStoreFollower::shared()->start();
    VXUpdateTool::sharedVXUpdateTool()->checkForUpdates();
}

void AppDelegate::applicationWillResignActive()
{
    VXKeyBoardListener::sharedVXKeyBoardListener()->pauseKeyBoardListener();
}
