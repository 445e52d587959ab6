/*
 * Walks the numeric directories under the given root and builds one record for each process owned
 * by the current user. The environment supplies the desktop file and application id, the exe link
 * supplies the program name, and a process that yields none of the three is dropped.
 */
#include "platform/linux/VXProcRunningApps.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

namespace {
// environ files are at most a few hundred KiB; a process with more tells nothing useful.
constexpr qint64 kMaxEnviron = 512 * 1024;

QString valueOf(const QByteArray &environ, const QByteArray &key)
{
    // The '=' is part of the prefix, so SNAP_NAME does not match an entry such as SNAP_NAME_X=1.
    const QByteArray prefix = key + '=';
    for (const QByteArray &item : environ.split('\0'))
        if (item.startsWith(prefix))
            return QString::fromUtf8(item.mid(prefix.size()));
    return QString();
}
} // namespace

QList<VXRunningProcess> VXProcRunningApps::processes()
{
    QList<VXRunningProcess> out;
    const uint uid = uint(getuid());
    const QStringList pids = QDir(m_root).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &pid : pids) {
        bool number = false;
        pid.toUInt(&number);
        if (!number)
            continue;
        const QString dir = m_root + QLatin1Char('/') + pid;
        if (QFileInfo(dir).ownerId() != uid)
            continue;
        QFile environFile(dir + QStringLiteral("/environ"));
        QByteArray environ;
        // A process can end after the listing; when environ does not open, the lookups below find
        // nothing and only the exe link can fill the record.
        if (environFile.open(QIODevice::ReadOnly))
            environ = environFile.read(kMaxEnviron);
        VXRunningProcess p;
        p.desktopFile = valueOf(environ, "GIO_LAUNCHED_DESKTOP_FILE");
        if (p.desktopFile.isEmpty())
            p.desktopFile = valueOf(environ, "BAMF_DESKTOP_FILE_HINT");
        p.appId = valueOf(environ, "FLATPAK_ID");
        if (p.appId.isEmpty())
            p.appId = valueOf(environ, "SNAP_NAME");
        p.program = QFileInfo(QFile::symLinkTarget(dir + QStringLiteral("/exe"))).fileName();
        if (!p.desktopFile.isEmpty() || !p.appId.isEmpty() || !p.program.isEmpty())
            out << p;
    }
    return out;
}
