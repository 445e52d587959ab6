#pragma once
// Screenshots of the whole screen, a window or an area, saved as a file on the desktop or put
// on the clipboard.
#include "actions/VXPerformer.h"

#include <QDateTime>

class VXScreenShotActions
{
public:
    // Takes a screenshot (area key, destination key). Returns at once; choosing a window or
    // an area goes on without blocking the caller.
    VXPerformer screenShotAction() const;

    // The first of the user's preferred languages ("" when there is none).
    static QString currentLanguage();
    // The full path of a new screenshot file on the desktop, named by language and time.
    static QString getFileName();
    // The same for a given desktop folder, language and time.
    static QString fileNameFor(const QString &desktopFolder, const QString &language, const QDateTime &time);
};
