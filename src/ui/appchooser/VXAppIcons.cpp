#include "ui/appchooser/VXAppIcons.h"

#include "ui/kit/style/VXColor.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QIcon>
#include <QPainter>
#include <QPainterPath>
#include <QStandardPaths>

namespace {

QHash<QString, QPixmap> &cache()
{
    static QHash<QString, QPixmap> c;
    return c;
}

// Entries written for the pixmaps folder name a file there, with or without its extension.
QString pixmapFile(const QString &name)
{
    if (name.contains(QLatin1Char('/')))
        return QString();
    for (const QString &base : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation)) {
        const QDir dir(base + QStringLiteral("/pixmaps"));
        if (!dir.exists())
            continue;
        if (QFileInfo(dir.filePath(name)).isFile() && QFileInfo(name).suffix().size() > 0)
            return dir.filePath(name);
        for (const char *ext : {".svg", ".png", ".xpm"})
            if (QFileInfo(dir.filePath(name + QLatin1String(ext))).isFile())
                return dir.filePath(name + QLatin1String(ext));
    }
    return QString();
}

// Without a desktop's platform theme (other sessions, tests) Qt knows no icon theme and may not
// look in the data folders: take the freedesktop.org fallback theme and every data folder's
// icons, Flatpak's exports included, once.
void prepareThemeLookup()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    if (QIcon::themeName().isEmpty())
        QIcon::setThemeName(QIcon::fallbackThemeName().isEmpty() ? QStringLiteral("hicolor") : QIcon::fallbackThemeName());
    QStringList paths = QIcon::themeSearchPaths();
    QStringList bases = QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation);
    bases << QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/flatpak/exports/share")
          << QStringLiteral("/var/lib/flatpak/exports/share");
    for (const QString &base : bases) {
        const QString folder = QDir::cleanPath(base + QStringLiteral("/icons"));
        if (!paths.contains(folder) && QFileInfo(folder).isDir())
            paths << folder;
    }
    QIcon::setThemeSearchPaths(paths);
}

QIcon iconFor(const QString &icon)
{
    const QString name = icon.trimmed();
    if (name.isEmpty())
        return QIcon();
    if (QFileInfo(name).isAbsolute())
        return QFileInfo(name).isFile() ? QIcon(name) : QIcon();
    prepareThemeLookup();
    QIcon themed = QIcon::fromTheme(name);
    if (!themed.isNull())
        return themed;
    const QString file = pixmapFile(name);
    return file.isEmpty() ? QIcon() : QIcon(file);
}

} // namespace

namespace VXAppIcons {

QPixmap placeholder(int size, qreal dpr)
{
    QPixmap pm(QSize(size, size) * dpr);
    pm.setDevicePixelRatio(dpr);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // A plain rounded tile with a smaller one inside: "some application", in the palette's greys.
    const QRectF outer(1, 1, size - 2, size - 2);
    p.setPen(Qt::NoPen);
    p.setBrush(VXColor::appStyle_D8D8D8());
    p.drawRoundedRect(outer, size * 0.22, size * 0.22);
    p.setBrush(VXColor::appStyle_FFFFFF(1));
    const qreal inset = size * 0.3;
    p.drawRoundedRect(outer.adjusted(inset, inset, -inset, -inset), size * 0.08, size * 0.08);
    return pm;
}

bool exists(const QString &icon)
{
    return !iconFor(icon).isNull();
}

QPixmap pixmap(const QString &icon, int size, qreal dpr)
{
    const QString key = QStringLiteral("%1|%2|%3").arg(icon).arg(size).arg(dpr);
    auto it = cache().constFind(key);
    if (it != cache().constEnd())
        return *it;
    const QIcon i = iconFor(icon);
    QPixmap pm;
    if (!i.isNull()) {
        // Scaled into the square whatever the file's own shape, centred.
        const QPixmap raw = i.pixmap(QSize(size, size), dpr);
        if (!raw.isNull()) {
            pm = QPixmap(QSize(size, size) * dpr);
            pm.setDevicePixelRatio(dpr);
            pm.fill(Qt::transparent);
            QPainter p(&pm);
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            const QSizeF s = QSizeF(raw.size() / raw.devicePixelRatio()).scaled(QSizeF(size, size), Qt::KeepAspectRatio);
            p.drawPixmap(QRectF(QPointF((size - s.width()) / 2, (size - s.height()) / 2), s), raw, raw.rect());
        }
    }
    if (pm.isNull())
        pm = placeholder(size, dpr);
    cache().insert(key, pm);
    return pm;
}

void clear()
{
    cache().clear();
}

// (The theme lookup is prepared once per process; clear() leaves it.)

} // namespace VXAppIcons
