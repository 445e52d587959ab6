#pragma once
// What the tests of the main screen and its popups share: a mouse listener of their own whose
// arrivals the test triggers, the language of the session, the popups shown in a host and the
// toasts' texts.
#include "engine/VXMouseListener.h"
#include "ui/kit/cells/VXPopUpTwoBtnCV.h"
#include "ui/kit/popup/VXPopUpBaseView.h"
#include "ui/kit/popup/VXPopUpContentView.h"
#include "ui/kit/popup/VXPopUpFunction.h"
#include "ui/kit/popup/VXPopUpResultView.h"
#include "util/VXTexts.h"

#include <QSettings>
#include <QWidget>

namespace vxmaintest {

// A listener that follows nothing by itself: the test says when a mouse arrives.
class TestMouseListener : public VXMouseListener
{
public:
    TestMouseListener() = default;
    void arrive() { deviceMatched(VXHIDDevice{QStringLiteral("test"), {}}); }
};

// "en" or "cn" for the rest of the test.
inline void useLanguage(const char *lang)
{
    QSettings().setValue(QStringLiteral("AppleLanguages"),
                         QStringList{QString::fromLatin1(qstrcmp(lang, "cn") == 0 ? "zh-Hans-CN" : "en-US")});
    VXResetLanguageCacheForTesting();
}

// The popup views of a class shown (and not closing) in the host.
template <typename View>
QList<View *> shown(QWidget *host)
{
    QList<View *> result;
    for (VXPopUpContentView *content : host->findChildren<VXPopUpContentView *>()) {
        if (content->isClosing() || !content->isVisible())
            continue;
        if (auto *v = qobject_cast<View *>(content->baseView()))
            result << v;
    }
    return result;
}

// The button row of a confirmation on screen (the table also keeps hidden cells for measuring).
inline VXPopUpTwoBtnCV *visibleButtons(QWidget *popup)
{
    for (VXPopUpTwoBtnCV *cell : popup->findChildren<VXPopUpTwoBtnCV *>()) {
        if (cell->isVisible())
            return cell;
    }
    return nullptr;
}

// The texts of the toasts on screen.
inline QStringList toastTexts()
{
    QStringList texts;
    for (const auto &mgr : VXPopUpFunction::resultPopups()) {
        if (auto *v = qobject_cast<VXPopUpResultView *>(mgr->baseView()); v && v->model)
            texts << v->model->content();
    }
    return texts;
}

} // namespace vxmaintest
