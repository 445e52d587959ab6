#pragma once
// The entry points of the popups. Each screen adds its own entry points to this namespace in
// its own folder; the kit holds the shared pieces: the current login popup, the host of
// application-wide popups and the result toast.
#include "ui/kit/popup/VXPopUpManager.h"

#include <functional>

class QWidget;

namespace VXPopUpFunction {

// The one login popup that the password-reset flow closes; a new login popup replaces it.
VXPopUpManager::Ptr currentLoginPopup();
void setCurrentLoginPopup(const VXPopUpManager::Ptr &mgr);

// The content view of the application's key window (the active window, else the first visible
// top-level window); nullptr when there is none.
QWidget *keyWindowContentView();

// The toast with a success or failure icon and the text, in the key window. A toast on screen
// is replaced at once; the finish callback runs when this toast goes, 3 s later (a replaced
// toast never calls its own).
VXPopUpManager::Ptr show_resultView(bool isSuccess, const QString &content, std::function<void()> finish = nullptr);
// The same in a given host view.
VXPopUpManager::Ptr show_resultView(QWidget *host, bool isSuccess, const QString &content,
                                    std::function<void()> finish = nullptr);
// How long a toast stays, in seconds (3.0; tests shorten it).
double resultViewDuration();
void setResultViewDuration(double seconds);
// The toasts on screen (at most one).
QList<VXPopUpManager::Ptr> resultPopups();

} // namespace VXPopUpFunction
