#pragma once
// Opening a stored web address, file or folder with the user's default handler.
#include "actions/VXPerformer.h"

#include <QUrl>

class VXOpenActions
{
public:
    // Opens an address (one string).
    VXPerformer openURL() const;
    // Opens a file or folder path, also given in file URL form (one string).
    VXPerformer openFile() const;

    // The address that openURL opens for a stored address; an invalid URL when nothing is to
    // be opened. A stored "http://" or "https://" address (any case) is taken as it is, every
    // other one gets "http://" in front.
    static QUrl urlForAddress(const QString &address);
    // The path that openFile opens for a stored path; empty when nothing is to be opened.
    static QString pathForStoredPath(const QString &storedPath);
};
