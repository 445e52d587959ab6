#pragma once
// The user's processes from /proc: the desktop entry their launcher named
// (GIO_LAUNCHED_DESKTOP_FILE, BAMF_DESKTOP_FILE_HINT), their Flatpak id or snap name, and their
// executable's name. Other users' processes are not readable and are left out.
#include "platform/VXRunningApps.h"

class VXProcRunningApps : public VXRunningApps
{
public:
    explicit VXProcRunningApps(QString procRoot = QStringLiteral("/proc")) : m_root(std::move(procRoot)) {}
    QList<VXRunningProcess> processes() override;

private:
    QString m_root;
};
