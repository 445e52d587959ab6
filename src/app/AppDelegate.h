#pragma once
// The application's life rules: once launching has finished it starts the long-lived services
// (the HID listener without events, the settings database, the update check), and a shortcut
// recording in progress is paused whenever the application stops being the active one.
#include <QObject>

class QGuiApplication;

class AppDelegate : public QObject
{
    Q_OBJECT
public:
    explicit AppDelegate(QObject *parent = nullptr);

    // Follows the application's state from now on and runs applicationDidFinishLaunching once
    // the event loop is running.
    void install(QGuiApplication &app);

    void applicationDidFinishLaunching();
    void applicationWillResignActive();
};
