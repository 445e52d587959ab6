#pragma once
// The input permission on Linux: X11 with the XTEST extension, or a readable mouse node and a
// writable /dev/uinput elsewhere. The notice goes to standard error once per process.
#include "platform/VXInputAccess.h"

class VXLinuxInputAccess : public VXInputAccess
{
public:
    bool checkTrusted(bool prompt) override;
    VXInputAccessReport report(const QList<VXHIDMatchEntry> &mice) override;
    bool canRead(const QString &node) override;
    // An X11 session whose server offers XTEST (posting needs no /dev/uinput there). The
    // server is asked once per process, at the first check; later checks (each mouse
    // arrival) reuse the answer.
    static bool x11WithXTest();

private:
    bool m_noticeShown = false;
};
