#pragma once
// The application's life rules: once launching has finished it starts the long-lived services
// (the HID listener without events, the settings database, the update check), and a shortcut
// recording in progress is paused whenever the application stops being the active one.
#include <QObject>

#include <functional>

class QGuiApplication;
class QWidget;

class AppDelegate : public QObject
{
    Q_OBJECT
public:
    explicit AppDelegate(QObject *parent = nullptr);

    // Follows the application's state from now on and runs applicationDidFinishLaunching once
    // the event loop is running; given the main window, once its first frame is on screen (the
    // user sees the window sooner), or after kLaunchWaitMs when it is never painted.
    void install(QGuiApplication &app, QWidget *mainWindow = nullptr);

    static constexpr int kLaunchWaitMs = 1000;
    // Runs once the launch work is over (the update check has its answer): the program gives
    // back what that work left unused.
    void setAfterLaunch(std::function<void()> afterLaunch) { m_afterLaunch = std::move(afterLaunch); }

    void applicationDidFinishLaunching();
    void applicationWillResignActive();

private:
    bool m_launched = false;
    std::function<void()> m_afterLaunch;
    void launchOnce();
};
