#pragma once
// Starts the application again, so that an input permission granted while it ran takes
// effect, and asks the next start to reopen the button settings of the control being edited.
#include <QString>
#include <QtGlobal>

class VXRelauncher
{
public:
    // The setting that tells the next start which control's settings to reopen.
    static constexpr char kRelaunchMouseTypeKey[] = "kRelaunchMouseTypeKey";
    // Beside it, the application whose mapping that control's settings edited (absent for all
    // applications), so that the next start reopens the same mapping.
    static constexpr char kRelaunchAppNameKey[] = "kRelaunchAppNameKey";

    virtual ~VXRelauncher() = default;
    static VXRelauncher *shared();

    // Stores the control under kRelaunchMouseTypeKey (on disk before anything else happens),
    // starts the application's own executable with this run's arguments and quits. The
    // executable is started directly with an argument vector: no shell sees its path.
    virtual void relaunchForMouseType(quint16 mouseType);
    // The mapping the settings popups edit now (the main screen's chooser tells it).
    void setRelaunchAppName(const QString &appName) { m_appName = appName; }

    // Test hooks of the real executable, checked at the start of main() once the application
    // object exists. With VX_TEST_RELAUNCH_FOR=<type> the program relaunches itself as the
    // settings popup does for that control, as soon as its event loop runs; with
    // VX_TEST_STARTED_MARKER=<file> (and no relaunch asked) it writes what it started with to
    // the file and ends. Returns true when the program should end with exitCode at once.
    static bool runTestHooks(int *exitCode);

private:
    QString m_appName;
};
