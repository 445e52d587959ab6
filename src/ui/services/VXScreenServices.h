#pragma once
// The services a screen talks to, in one place. The application uses the process's shared
// instances; a test builds its own set (fakes, a listener of its own) and attaches it to the
// widget that hosts the screens, so no global switch is needed. Screens look their set up
// from the widget they are shown in.
#include <QPointer>

class QWidget;
class VXAccountService;
class VXAgentSwitch;
class VXAppCatalog;
class VXFileChooser;
class VXInputAccess;
class VXKeyBoardListener;
class VXMappingService;
class VXMatchCodeTool;
class VXMouseListener;
class VXRelauncher;
class VXStoreFollower;
class VXSyncService;
class VXWorkspace;

struct VXScreenServices
{
    // Matching state and arrivals of the mouse.
    VXMouseListener *mouseListener = nullptr;
    // The shortcut recorder.
    VXKeyBoardListener *keyBoardListener = nullptr;
    // Pairing with the USB receiver.
    VXMatchCodeTool *matchCodeTool = nullptr;
    // Opening addresses, files, folders and the desktop's own tools.
    VXWorkspace *workspace = nullptr;
    // Starting the application again (after an input permission was granted).
    VXRelauncher *relauncher = nullptr;
    // Tells when another process changed the stored mapping.
    VXStoreFollower *storeFollower = nullptr;
    // Reads and edits of the all-applications mapping.
    VXMappingService *mapping = nullptr;
    // The signed-in user.
    VXAccountService *account = nullptr;
    // Uploading and downloading the settings scheme.
    VXSyncService *sync = nullptr;
    // The installed applications, for the application chooser.
    VXAppCatalog *appCatalog = nullptr;
    // Whether the mapping agent runs, and turning it on and off; null when the session has none.
    VXAgentSwitch *agentSwitch = nullptr;
    // What the session lacks to read the mouse and post input (asked off the GUI thread).
    VXInputAccess *inputAccess = nullptr;
    // The file dialogs of import and export.
    VXFileChooser *fileChooser = nullptr;

    // The process's shared instances (made on first use).
    static VXScreenServices shared();

    // Gives every screen shown inside host (and its children) this set. Null members fall back
    // to the shared instances.
    static void attach(QWidget *host, const VXScreenServices &services);
    // The set of the nearest ancestor (or the widget itself) that has one, else the shared set.
    static VXScreenServices of(const QWidget *widget);
};
