#pragma once
// The screenshot tools a Linux desktop may have installed, in order of preference, with the
// argument vector that makes each write one PNG file of the whole screen, a window or an area.
#include "platform/VXScreenCapture.h"

#include <QStringList>

#include <optional>

struct VXScreenshotTool {
    QString program;
    QStringList arguments;
};

// The program names tried, in order.
QStringList VXScreenshotToolNames();
// The arguments of a tool for an area and an output file; nullopt when the tool cannot take
// that kind of screenshot (or is unknown).
std::optional<QStringList> VXScreenshotToolArguments(const QString &program, VXScreenCaptureArea area,
                                                     const QString &outputFile);
// The first installed tool (searched in searchPaths, or PATH when empty) that can take the shot.
std::optional<VXScreenshotTool> VXFindScreenshotTool(VXScreenCaptureArea area, const QString &outputFile,
                                                     const QStringList &searchPaths = {});
// The path itself when no file is there, else the first free "<name> 2.png", "<name> 3.png"…
QString VXFreeFilePath(const QString &path);
