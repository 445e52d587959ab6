/*
 * Takes screenshots through the session's capture backend. The performer turns the area key into a
 * capture area, adds a file path when the file destination is chosen, and hands the request on.
 * The path is built from the preferred language and the current time, which fileNameFor takes as
 * parameters, so its result does not depend on the clock.
 */
#include "actions/VXScreenShotActions.h"

#include "model/VXActionKeys.h"
#include "platform/VXScreenCapture.h"
#include "util/VXLog.h"
#include "util/VXTexts.h"

#include <QLocale>
#include <QStandardPaths>

#include <optional>

namespace {

// An unknown key gives no value instead of a default area, so the caller can stop before anything
// is captured.
std::optional<VXScreenCaptureArea> areaForKey(const QString &shotMode)
{
    if (shotMode == QLatin1String(kScreenCaptureFullKey))
        return VXScreenCaptureArea::FullScreen;
    if (shotMode == QLatin1String(kScreenCaptureWindowKey))
        return VXScreenCaptureArea::Window;
    if (shotMode == QLatin1String(kScreenCaptureAreaKey))
        return VXScreenCaptureArea::Area;
    return std::nullopt;
}

} // namespace

QString VXScreenShotActions::currentLanguage()
{
    const QStringList preferred = VXPreferredLanguages();
    return preferred.isEmpty() ? QString() : preferred.first();
}

QString VXScreenShotActions::fileNameFor(const QString &desktopFolder, const QString &language,
                                         const QDateTime &time)
{
    // "zh-Hans-CN" gets the Chinese name, while "zh-Hant-TW" matches neither prefix and gets the
    // English one.
    const bool chinese = language.startsWith(QLatin1String("zh-Hans")) || language.startsWith(QLatin1String("zh-SG"));
    // No shell reads the name, so the blanks stay plain blanks.
    const QLocale locale(language);
    QString date;
    QString prefix;
    if (chinese) {
        date = locale.toString(time, QStringLiteral("yyyy-MM-dd AP HH.mm.ss"));
        prefix = QStringLiteral("屏幕快照");
    } else {
        date = locale.toString(time, QStringLiteral("yyyy-MM-dd HH.mm.ss AP"));
        // Only the first blank, between date and time, is replaced; the one before AP stays. HH
        // counts to 23 even with AP, so the name ends like "at 14.07.09 PM".
        const qsizetype blank = date.indexOf(QLatin1Char(' '));
        if (blank >= 0)
            date.replace(blank, 1, QStringLiteral(" at "));
        prefix = QStringLiteral("Screen Shot");
    }
    // One arg call fills all three places in a single pass, so a "%2" in the folder's name is not
    // taken for a place to fill.
    return QStringLiteral("%1/%2 %3.png").arg(desktopFolder, prefix, date);
}

QString VXScreenShotActions::getFileName()
{
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    return fileNameFor(desktop, currentLanguage(), QDateTime::currentDateTime());
}

VXPerformer VXScreenShotActions::screenShotAction() const
{
    return VXTwoStringPerformer([](const QString &shotMode, const QString &saveMode) {
        const std::optional<VXScreenCaptureArea> area = areaForKey(shotMode);
        if (!area) {
            VXLog(VXLogDebug, "unknown screenshot area %@; nothing captured", shotMode);
            return;
        }
        VXScreenCaptureRequest request;
        request.area = *area;
        if (saveMode == QLatin1String(kScreenCaptureSaveFileKey))
            request.filePath = getFileName();
        VXScreenCapture *capture = VXScreenCapture::current();
        if (!capture) {
            VXLog(VXLogDebug, "no screenshot backend in this session");
            return;
        }
        capture->capture(request);
    });
}
