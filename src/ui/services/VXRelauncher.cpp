#include "ui/services/VXRelauncher.h"

#include "model/VXActionKeys.h"
#include "util/VXLog.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSettings>
#include <QTimer>

#include <cstdio>

namespace {
constexpr char kRelaunchForEnv[] = "VX_TEST_RELAUNCH_FOR";
constexpr char kStartedMarkerEnv[] = "VX_TEST_STARTED_MARKER";
} // namespace

VXRelauncher *VXRelauncher::shared()
{
    static VXRelauncher instance;
    return &instance;
}

void VXRelauncher::relaunchForMouseType(quint16 mouseType)
{
    {
        QSettings settings;
        settings.setValue(QLatin1String(kRelaunchMouseTypeKey), static_cast<uint>(mouseType));
        if (m_appName.isEmpty() || m_appName == QLatin1String(kAppNameAllKey))
            settings.remove(QLatin1String(kRelaunchAppNameKey));
        else
            settings.setValue(QLatin1String(kRelaunchAppNameKey), m_appName);
        settings.sync();
        // The restart goes ahead (the keyboard is what the user waits for); only the reopening
        // of the button's settings is lost, and that is said where the session keeps it.
        if (settings.status() != QSettings::NoError)
            std::fprintf(stderr, "vexlo: %s cannot be written; the button's settings are not reopened after the restart\n",
                         qPrintable(settings.fileName()));
    }
    const QString program = QCoreApplication::applicationFilePath();
    // The launch options (service address, log categories) hold for the new run too.
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    qint64 pid = 0;
    if (!QProcess::startDetached(program, arguments, QString(), &pid)) {
        // Quitting now would leave the user without the application: stay, the popup is
        // still there and the permission takes effect at the next start.
        VXLog(VXLogDebug, "relaunch of %@ failed", program);
        return;
    }
    // A quit is ignored while the main loop is not running yet (a nested loop during start-up
    // may get here first), so it is asked for until it takes effect.
    auto *quitter = new QTimer(QCoreApplication::instance());
    QObject::connect(quitter, &QTimer::timeout, quitter, [] { QCoreApplication::quit(); });
    quitter->start(20);
    QCoreApplication::quit();
}

bool VXRelauncher::runTestHooks(int *exitCode)
{
    const QByteArray relaunchFor = qgetenv(kRelaunchForEnv);
    if (!relaunchFor.isEmpty()) {
        // The new process must not relaunch again.
        qunsetenv(kRelaunchForEnv);
        const quint16 type = static_cast<quint16>(relaunchFor.toUInt());
        QTimer::singleShot(0, QCoreApplication::instance(), [type] { shared()->relaunchForMouseType(type); });
        return false;
    }
    const QString marker = qEnvironmentVariable(kStartedMarkerEnv);
    if (marker.isEmpty())
        return false;
    QJsonObject started;
    started.insert(QStringLiteral("program"), QCoreApplication::applicationFilePath());
    started.insert(QStringLiteral("arguments"), QJsonArray::fromStringList(QCoreApplication::arguments().mid(1)));
    const QVariant type = QSettings().value(QLatin1String(kRelaunchMouseTypeKey));
    started.insert(QStringLiteral("relaunchMouseType"), type.isValid() ? type.toString() : QString());
    QFile file(marker);
    const bool ok = file.open(QIODevice::WriteOnly | QIODevice::Append)
        && file.write(QJsonDocument(started).toJson(QJsonDocument::Compact) + '\n') > 0;
    *exitCode = ok ? 0 : 1;
    return true;
}
