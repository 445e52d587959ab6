// The button and wheel settings popups: collapsed, with each details panel, and for each wheel.
#include "GalleryPages.h"
#include "GallerySupport.h"

#include "model/VXActionKeys.h"
#include "store/VXMouseKeyModel.h"
#include "ui/kit/controls/VXImageView.h"
#include "ui/kit/popup/VXPopUpManager.h"
#include "ui/kit/style/VXColor.h"
#include "ui/settings/VXSettingsPopUpFunction.h"

#include <QWidget>

using namespace gallery;

namespace {

// The main window's background with the mouse picture, as the popups are seen over it.
void prepareHost(QWidget &host)
{
    host.resize(1000, 700);
    host.setPalette(QPalette(VXColor::appStyle_F9F9F9()));
    host.setAutoFillBackground(true);
    // The host owns the picture as its parent, so it is deleted when the host goes out of scope in
    // the caller.
    auto *mouse = new VXImageView(&host);
    mouse->setImageName(QStringLiteral("bg_mouse"));
    // Centres the picture in the 1000 by 700 host: 350 + 300 + 350 across and 130 + 440 + 130
    // down. Change these numbers together with the resize above.
    mouse->setGeometry(350, 130, 300, 440);
    // Shown last so that the picture, already a child, appears with the host; a child added to a
    // visible parent needs its own show().
    host.show();
}

// Renders one page from a fresh host and entry, so no settings carry over from the page before.
// The optional fill puts details into the entry after the action key is set and before the popup
// is built from it.
void showButton(const QString &page, const char *actionKey,
                const std::function<void(VXMouseKeyModel &)> &fill = nullptr)
{
    QWidget host;
    prepareHost(host);
    auto entry = VXMouseKeyModel::makeEntry(QString::fromLatin1(VXMouseTypeSideUp));
    entry->setActionKey(QString::fromLatin1(actionKey));
    // Pages without details leave fill empty, and calling an empty std::function would throw
    // std::bad_function_call.
    if (fill)
        fill(*entry);
    auto popup = VXPopUpFunction::show_mouseSettingView(&host, entry, VXUsageSideUp, nullptr, nullptr);
    spin(400);
    save(&host, page);
    // The popup is closed while its host still exists, because the host is a local that is
    // destroyed on return.
    popup->closeNoAnimation();
    spin(30);
}

// Takes the wheel as a number and uses it both for the entry's name and for the popup, so the two
// always refer to the same wheel.
void showWheel(const QString &page, quint16 type, const char *actionKey)
{
    QWidget host;
    prepareHost(host);
    auto entry = VXMouseKeyModel::makeEntry(VXMouseTypeName(type));
    entry->setActionKey(QString::fromLatin1(actionKey));
    auto popup = VXPopUpFunction::show_scrollWheelSettingView(&host, entry, type, nullptr, nullptr);
    spin(400);
    save(&host, page);
    popup->closeNoAnimation();
    spin(30);
}

} // namespace

void renderSettings()
{
    showButton(QStringLiteral("settings_button_collapsed"), kActionShowDesktop);
    showButton(QStringLiteral("settings_button_url"), kActionOpenURL,
               [](VXMouseKeyModel &e) { e.setOpenUrlAdd(QStringLiteral("https://www.vexlo.com")); });
    showButton(QStringLiteral("settings_button_file"), kActionOpenFile);
    showButton(QStringLiteral("settings_button_folder"), kActionOpenFolder,
               [](VXMouseKeyModel &e) { e.setOpenFolderPath(QStringLiteral("/home/someone/Music")); });
    // Same action as the page before but with no fill, so the folder path is left as makeEntry and
    // setActionKey leave it.
    showButton(QStringLiteral("settings_button_folder_empty"), kActionOpenFolder);
    showButton(QStringLiteral("settings_button_screenshot"), kActionScreenCapture,
               [](VXMouseKeyModel &e) { e.screenShot()->setShotMode(QString::fromLatin1(kScreenCaptureAreaKey)); });
    showButton(QStringLiteral("settings_button_click"), kActionMouseChick,
               [](VXMouseKeyModel &e) { e.setChickActionKey(QString::fromLatin1(kMouseChickLeftDoubleKey)); });
    showButton(QStringLiteral("settings_button_shortcut"), kActionKeyBoardCombination, [](VXMouseKeyModel &e) {
        e.combination()->setFlags(0x120000);
        e.combination()->setKeyCode(21);
    });
    showButton(QStringLiteral("settings_button_unlisted"), kActionSearchWindow);
    showWheel(QStringLiteral("settings_wheel_middle"), VXUsageMiddleScrollWheel, kActionSoundKey);
    showWheel(QStringLiteral("settings_wheel_side"), VXUsageSideScrollWheel, kActionNoneKey);
}
