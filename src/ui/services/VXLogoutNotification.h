#pragma once
// "VXLogoutNotification": the account screens post it after a sign-out and after a password
// change or reset; the main window observes it, clears the stored user and shows the
// signed-out account button. One process-wide sender; observers connect to posted().
#include <QObject>

class VXLogoutNotification : public QObject
{
    Q_OBJECT
public:
    static constexpr const char *kName = "VXLogoutNotification";

    // The process-wide sender (made on first use, never destroyed).
    static VXLogoutNotification *defaultCenter();
    // Tells every observer, synchronously, on the calling (main) thread.
    static void post();

Q_SIGNALS:
    void posted();

private:
    VXLogoutNotification() = default;
};
