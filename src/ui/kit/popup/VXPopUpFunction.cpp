/*
 * Holds process-wide popup state and runs the result toast from creation to timed close. Showing a
 * toast builds its model, takes any earlier toast out of the toast registry and closes it, then
 * lets VXPopUpManager display the new one. A delayed callback later finds the toast by its key,
 * closes it and calls the finish callback.
 */
#include "ui/kit/popup/VXPopUpFunction.h"

#include "ui/kit/popup/VXPopUpResultView.h"
#include "util/TKTimerTool.h"

#include <QApplication>
#include <QMainWindow>
#include <QPointer>
#include <QWidget>

namespace {
VXPopUpManager::Ptr &loginPopup()
{
    // The pointer is never deleted, so no manager is released during static destruction, when the
    // Qt application may already be gone.
    static auto *p = new VXPopUpManager::Ptr();
    return *p;
}

QHash<QString, VXPopUpManager::Ptr> &resultRegistry()
{
    static auto *r = new QHash<QString, VXPopUpManager::Ptr>();
    return *r;
}

double &resultDuration()
{
    static double d = 3.0;
    return d;
}
} // namespace

namespace VXPopUpFunction {

VXPopUpManager::Ptr currentLoginPopup()
{
    return loginPopup();
}

void setCurrentLoginPopup(const VXPopUpManager::Ptr &mgr)
{
    loginPopup() = mgr;
}

QWidget *keyWindowContentView()
{
    QWidget *window = QApplication::activeWindow();
    // Without an active window, for instance while another application is in front, the first
    // visible top-level widget stands in.
    if (!window) {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (w->isVisible() && w->isWindow()) {
                window = w;
                break;
            }
        }
    }
    if (auto *main = qobject_cast<QMainWindow *>(window))
        return main->centralWidget() ? main->centralWidget() : main;
    return window;
}

VXPopUpManager::Ptr show_resultView(bool isSuccess, const QString &content, std::function<void()> finish)
{
    return show_resultView(keyWindowContentView(), isSuccess, content, std::move(finish));
}

VXPopUpManager::Ptr show_resultView(QWidget *host, bool isSuccess, const QString &content,
                                    std::function<void()> finish)
{
    auto model = VXPopUpResultViewModel::isSuccess(isSuccess, content);
    auto &registry = resultRegistry();
    if (!registry.isEmpty()) {
        // The copied list keeps the managers alive after the clear, and closing them cannot
        // disturb the container being looped over.
        const auto shown = registry.values();
        registry.clear();
        for (const auto &mgr : shown)
            mgr->closeNoAnimation();
    }
    auto mgr = VXPopUpManager::showInView(host, model, false, VXPopUpAnimation::fallDown(), nullptr);
    if (!mgr)
        return mgr;
    const QString key = VXPopUpManager::registryKey(mgr.data());
    registry.insert(key, mgr);
    // Owned by the manager, so it goes when a replaced toast is released; until then a
    // replaced toast's delay finds itself gone from the registry and does nothing.
    QWeakPointer<VXPopUpManager> weak = mgr;
    TKTimerTool::dealyNoCover(mgr.data(), resultDuration(), [finish, key, weak] {
        auto &reg = resultRegistry();
        // The weak pointer guards against address reuse: the key is only an address as text, so a
        // later manager could carry the same one.
        if (reg.isEmpty() || !weak || reg.value(key) != weak)
            return;
        const auto shown = reg.values();
        // Emptied before closing and before finish runs, so a toast that finish shows registers
        // itself afresh and stays on screen.
        reg.clear();
        for (const auto &m : shown)
            m->close();
        if (finish)
            finish();
    });
    return mgr;
}

double resultViewDuration()
{
    return resultDuration();
}

void setResultViewDuration(double seconds)
{
    resultDuration() = seconds;
}

QList<VXPopUpManager::Ptr> resultPopups()
{
    return resultRegistry().values();
}

} // namespace VXPopUpFunction
