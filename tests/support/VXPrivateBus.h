#pragma once
// A D-Bus daemon of the test's own (session configuration), so that stand-ins can own
// well-known names such as org.gnome.Shell without meeting the stand-ins of tests running
// beside it. Connections are opened by name and closed with the bus.
#include <QDBusConnection>
#include <QProcess>
#include <QStringList>

namespace vxtest {

class PrivateBus
{
public:
    PrivateBus()
    {
        m_daemon.setProgram(QStringLiteral("dbus-daemon"));
        m_daemon.setArguments({QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--nopidfile"),
                               QStringLiteral("--print-address=1")});
        m_daemon.start();
        if (m_daemon.waitForStarted(5000) && m_daemon.waitForReadyRead(5000))
            m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
    }
    ~PrivateBus()
    {
        for (const QString &name : std::as_const(m_names))
            QDBusConnection::disconnectFromBus(name);
        m_daemon.terminate();
        if (!m_daemon.waitForFinished(3000))
            m_daemon.kill();
        m_daemon.waitForFinished(1000);
    }

    bool isValid() const { return !m_address.isEmpty(); }
    // A new connection to this bus, under a name of this process.
    QDBusConnection connect(const QString &name)
    {
        const QString full = QStringLiteral("vx-private-bus-") + name;
        m_names << full;
        return QDBusConnection::connectToBus(m_address, full);
    }

private:
    QProcess m_daemon;
    QString m_address;
    QStringList m_names;
};

} // namespace vxtest
