#pragma once
// What the device popups do beyond showing themselves: open the maker's website and close the
// device-missing notice once a mouse is matched. The services are those of the host's
// VXScreenServices, so tests hand in a recording workspace and a listener of their own.
#include <QPointer>

class QUrl;
class QWidget;
class VXPopUpManager;

namespace VXDeviceController {

// Opens url with the host's workspace (nothing when the session has none).
void openWebsite(const QWidget *host, const QUrl &url);
// Closes mgr's popup the next time the host's mouse listener matches a mouse.
void closeWhenMouseMatches(const QWidget *host, QPointer<VXPopUpManager> mgr);

} // namespace VXDeviceController
