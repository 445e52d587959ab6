/*
 * Turns a stored address or path into something the current workspace can open. Each performer
 * first converts its string with the matching static function and stops at an invalid URL or an
 * empty path. Only then does it ask for a workspace, and a session without one gets a Debug line.
 */
#include "actions/VXOpenActions.h"

#include "platform/VXWorkspace.h"
#include "util/VXLog.h"
#include "util/VXStringExt.h"

QUrl VXOpenActions::urlForAddress(const QString &address)
{
    const bool hasScheme = address.startsWith(QLatin1String("http://"), Qt::CaseInsensitive)
        || address.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
    const QString text = hasScheme ? address : QStringLiteral("http://%1").arg(address);
    // Strict mode refuses text with characters a URL may not hold, where the tolerant mode would
    // try to repair it.
    const QUrl url(text, QUrl::StrictMode);
    // A bare scheme names nothing to show.
    if (!url.isValid() || url.host().isEmpty())
        return QUrl();
    return url;
}

QString VXOpenActions::pathForStoredPath(const QString &storedPath)
{
    QString path = storedPath;
    path.remove(QStringLiteral("file://"));
    const std::optional<QString> decoded = VXStringExt::urlDecodedString(path);
    // A path that cannot be decoded becomes empty, which openFile takes as nothing to open.
    return decoded ? *decoded : QString();
}

VXPerformer VXOpenActions::openURL() const
{
    return VXStringPerformer([](const QString &address) {
        const QUrl url = urlForAddress(address);
        if (!url.isValid()) {
            VXLog(VXLogDebug, "not a web address, nothing opened: %@", address);
            return;
        }
        if (VXWorkspace *workspace = VXWorkspace::current())
            workspace->openURL(url);
        else
            VXLog(VXLogDebug, "no workspace backend in this session");
    });
}

VXPerformer VXOpenActions::openFile() const
{
    return VXStringPerformer([](const QString &storedPath) {
        const QString path = pathForStoredPath(storedPath);
        if (path.isEmpty()) {
            VXLog(VXLogDebug, "no path to open: %@", storedPath);
            return;
        }
        if (VXWorkspace *workspace = VXWorkspace::current())
            workspace->openFile(path);
        else
            VXLog(VXLogDebug, "no workspace backend in this session");
    });
}
