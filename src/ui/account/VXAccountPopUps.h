#pragma once
// Entry points of the account popups: sign-in and sign-up, the three password-recovery steps
// with their help, the account page and the sync menu. Each shows its popup in the host view
// and returns its manager.
#include "ui/kit/popup/VXPopUpFunction.h"

#include <QVariant>

#include <functional>

class QWidget;

namespace VXPopUpFunction {

// The sign-in popup over a half-dark cover that closes it on a click. When the user has signed
// in or up, onSuccess runs with the message and the popup closes. It becomes the current login
// popup.
VXPopUpManager::Ptr show_loginView(QWidget *host, VXPopUpManager::StatusBlock statusblock,
                                   std::function<void(const QVariant &msg)> onSuccess);
// The recovery steps, each shown inside the view of the step before (the first inside the
// sign-in view). Each back row closes its own step only.
VXPopUpManager::Ptr show_forgetPwdView(QWidget *host, VXPopUpManager::StatusBlock statusblock);
VXPopUpManager::Ptr show_verifyMailView(QWidget *host, const QString &email, VXPopUpManager::StatusBlock statusblock);
VXPopUpManager::Ptr show_captchaHelpView(QWidget *host, VXPopUpManager::StatusBlock statusblock);
// A successful reset closes the current login popup with every step inside it.
VXPopUpManager::Ptr show_resetPwdView(QWidget *host, const QString &email, const QString &captcha,
                                      VXPopUpManager::StatusBlock statusblock);
// The account page of the signed-in user.
VXPopUpManager::Ptr show_userInfoView(QWidget *host, VXPopUpManager::StatusBlock statusblock);
// The sync menu; choosing an entry closes it, then runs the matching callback.
VXPopUpManager::Ptr show_syncMenuView(QWidget *host, std::function<void()> onUpload, std::function<void()> onDownload,
                                      std::function<void()> onExport = nullptr, std::function<void()> onImport = nullptr);

} // namespace VXPopUpFunction
