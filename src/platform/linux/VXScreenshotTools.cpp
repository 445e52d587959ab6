/*
 * Picks the program that will take a screenshot and the arguments to run it with.
 * VXFindScreenshotTool() walks the preference list, first asks whether a program can take the
 * wanted kind of shot and only then looks for it on disk; the first match wins. VXFreeFilePath()
 * is independent of this and finds an unused name for a finished picture. Nothing here starts a
 * program or writes a file.
 */
#include "platform/linux/VXScreenshotTools.h"

#include <QFileInfo>
#include <QStandardPaths>

QStringList VXScreenshotToolNames()
{
    // The order is the preference. A name added here also needs a branch in
    // VXScreenshotToolArguments(), or the search skips it.
    return {QStringLiteral("gnome-screenshot"), QStringLiteral("spectacle"), QStringLiteral("grim"),
            QStringLiteral("scrot"), QStringLiteral("maim"), QStringLiteral("import")};
}

std::optional<QStringList> VXScreenshotToolArguments(const QString &program, VXScreenCaptureArea area,
                                                     const QString &outputFile)
{
    using A = VXScreenCaptureArea;
    if (program == QLatin1String("gnome-screenshot")) {
        switch (area) {
        case A::FullScreen: return QStringList{"-f", outputFile};
        case A::Window: return QStringList{"-w", "-f", outputFile};
        case A::Area: return QStringList{"-a", "-f", outputFile};
        }
    }
    if (program == QLatin1String("spectacle")) {
        // Background mode, no notification; the window under the pointer is the chosen one.
        switch (area) {
        case A::FullScreen: return QStringList{"-b", "-n", "-f", "-o", outputFile};
        case A::Window: return QStringList{"-b", "-n", "-u", "-o", outputFile};
        case A::Area: return QStringList{"-b", "-n", "-r", "-o", outputFile};
        }
    }
    if (program == QLatin1String("grim")) {
        // Choosing a region needs a second program; only the whole screen here.
        if (area == A::FullScreen)
            return QStringList{outputFile};
        // No value sends the search on to the next tool: for an area with both grim and scrot
        // installed, scrot is chosen.
        return std::nullopt;
    }
    if (program == QLatin1String("scrot") || program == QLatin1String("maim")) {
        // Selection mode: a click picks a window, a drag an area.
        if (area == A::FullScreen)
            return QStringList{outputFile};
        return QStringList{"-s", outputFile};
    }
    if (program == QLatin1String("import")) {
        if (area == A::FullScreen)
            return QStringList{"-window", "root", outputFile};
        // Without -window, import waits for the pointer: a click picks a window, a drag an area.
        return QStringList{outputFile};
    }
    return std::nullopt;
}

std::optional<VXScreenshotTool> VXFindScreenshotTool(VXScreenCaptureArea area, const QString &outputFile,
                                                     const QStringList &searchPaths)
{
    for (const QString &name : VXScreenshotToolNames()) {
        const auto arguments = VXScreenshotToolArguments(name, area, outputFile);
        if (!arguments)
            continue;
        // The result is the full path, or empty when the program is not found, so the caller
        // starts exactly the file found here.
        const QString program = QStandardPaths::findExecutable(name, searchPaths);
        if (!program.isEmpty())
            return VXScreenshotTool{program, *arguments};
    }
    return std::nullopt;
}

QString VXFreeFilePath(const QString &path)
{
    if (!QFileInfo::exists(path))
        return path;
    const QFileInfo info(path);
    // Only the last suffix is split off: "/p/a.b.png" becomes the stem "/p/a.b" and ".png", and
    // the first candidate is "/p/a.b 2.png". A name without a suffix gets no dot: "shot" leads to
    // "shot 2".
    const QString stem = info.path() + QLatin1Char('/') + info.completeBaseName();
    const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    for (int n = 2;; ++n) {
        const QString candidate = QStringLiteral("%1 %2%3").arg(stem).arg(n).arg(suffix);
        if (!QFileInfo::exists(candidate))
            return candidate;
    }
}
