#pragma once
// Shared by the pairing wizard's tests: the wizard shown through its entry point in a host
// window, in a chosen language, with short toasts.
#include "ui/UiTestHelpers.h"
#include "support/TestSupport.h"

#include "ui/kit/controls/VXHalfRoundButton.h"
#include "ui/kit/controls/VXImageView.h"
#include "ui/kit/controls/VXLogoButton.h"
#include "ui/kit/popup/VXPopUpContentView.h"
#include "ui/kit/popup/VXPopUpFunction.h"
#include "ui/kit/style/VXLayerEffect.h"
#include "ui/kit/popup/VXPopUpResultView.h"
#include "ui/pairing/VXMatchCodeFunction.h"
#include "ui/pairing/VXMatchCodeView.h"
#include "util/VXTexts.h"

#include <QLabel>
#include <QSettings>

#include <memory>
#include <optional>

namespace vxpairingtest {

inline void useLanguage(const char *bcp47)
{
    QSettings().setValue(QStringLiteral("AppleLanguages"), QStringList{QString::fromLatin1(bcp47)});
    VXResetLanguageCacheForTesting();
}

struct Toast {
    bool isSuccess = false;
    QString content;
    bool operator==(const Toast &) const = default;
};

// The toast on screen, if any.
inline std::optional<Toast> shownToast()
{
    const auto toasts = VXPopUpFunction::resultPopups();
    if (toasts.isEmpty())
        return std::nullopt;
    auto *view = qobject_cast<VXPopUpResultView *>(toasts.first()->baseView());
    if (!view || !view->model)
        return std::nullopt;
    return Toast{view->model->isSuccess(), view->model->content()};
}

inline qreal alpha(const QWidget *w) { return VXLayerEffect::alphaOf(w); }

class WizardFixture
{
public:
    WizardFixture()
    {
        useLanguage("en-US");
        VXPopUpFunction::setResultViewDuration(0.15);
        vxuitest::showHost(host.get());
    }
    ~WizardFixture()
    {
        for (const auto &m : VXPopUpManager::liveManagers())
            m->closeNoAnimation();
        mgr.reset();
        // Closed popups and their timers go with the next turns of the loop.
        vxtest::spin(100);
        VXPopUpFunction::setResultViewDuration(3.0);
        QSettings().remove(QStringLiteral("AppleLanguages"));
        VXResetLanguageCacheForTesting();
    }

    // Opens the wizard and waits for its fade-in.
    VXMatchCodeView *open()
    {
        statuses.clear();
        mgr = VXPopUpFunction::show_matchCodeView(host.get(), [this](bool shown) { statuses.push_back(shown); });
        wizard = mgr ? qobject_cast<VXMatchCodeView *>(mgr->baseView()) : nullptr;
        vxtest::spin(300);
        return wizard;
    }
    // The wizard's parts are looked at by name: step 1's lines, picture and button against step 2's.
    // A missing part matches neither step.
    qreal partAlpha(const char *name) const
    {
        const QWidget *part = vxuitest::part<QWidget>(wizard, name);
        return part ? alpha(part) : -1;
    }
    bool onStep1() const
    {
        return partAlpha("label1") == 1 && partAlpha("label3") == 1 && partAlpha("readyImageV") == 1
            && partAlpha("pairBtn") == 1 && partAlpha("label4") == 0 && partAlpha("pairImageV") == 0;
    }
    bool onStep2() const
    {
        return partAlpha("label1") == 0 && partAlpha("label3") == 0 && partAlpha("readyImageV") == 0
            && partAlpha("pairBtn") == 0 && partAlpha("label4") == 1 && partAlpha("label5") == 1
            && partAlpha("pairImageV") == 1;
    }
    // No toast left in the window (a toast lies over the wizard until it has gone).
    bool toastGone() const { return host->findChildren<VXPopUpResultView *>().isEmpty(); }
    bool wizardGone() const { return !VXPopUpManager::isLive(mgr.data()) && !wizard; }

    std::unique_ptr<QWidget> host = std::make_unique<QWidget>();
    VXPopUpManager::Ptr mgr;
    QPointer<VXMatchCodeView> wizard;
    std::vector<bool> statuses;
};

} // namespace vxpairingtest
