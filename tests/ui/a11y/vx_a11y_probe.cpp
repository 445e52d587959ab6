// vx_a11y_probe en|cn: the main screen in a window of its own, driven line by line from
// standard input, for the accessibility tree test (which reads it through the AT-SPI bus).
// After each command, once the popups have settled, it prints "ready" (or "error ...").
//   main                    close every popup
//   button USAGE | wheel USAGE   the settings popup of a control
//   about | login | userinfo | sync | reset | pair | chooser
//   toast TEXT              a result toast
//   function USAGE KEY      gives the control that function and shows it on the screen
//   quit
// Its data and settings live where XDG_DATA_HOME and XDG_CONFIG_HOME say (the test's own).
#include "engine/VXMouseListener.h"
#include "model/VXActionKeys.h"
#include "store/VXMouseKeyWriter.h"
#include "store/VXMouseStoreMgr.h"
#include "store/VXStore.h"
#include "store/db/VXObjectStore.h"
#include "ui/account/VXAccountPopUps.h"
#include "ui/appchooser/VXAppChooserButton.h"
#include "ui/device/VXDevicePopUps.h"
#include "ui/kit/popup/VXPopUpFunction.h"
#include "ui/kit/popup/VXPopUpManager.h"
#include "ui/main/VXMainController.h"
#include "ui/main/VXMainView.h"
#include "ui/pairing/VXMatchCodeFunction.h"
#include "ui/services/VXScreenServices.h"
#include "ui/services/VXViewClasses.h"
#include "util/VXTexts.h"

#include <QApplication>
#include <QSettings>
#include <QSocketNotifier>
#include <QTextStream>
#include <QTimer>

#include <cstdio>
#include <unistd.h>

namespace {

class MatchedListener : public VXMouseListener
{
public:
    MatchedListener() { setIsMouseMatching(true); }
};

void answer(const QByteArray &line)
{
    std::fputs(line.constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

void closeAll()
{
    for (const auto &m : VXPopUpManager::liveManagers())
        m->closeNoAnimation();
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Vexlo"));
    QCoreApplication::setApplicationName(QStringLiteral("vx_a11y_probe"));
    const bool chinese = argc > 1 && qstrcmp(argv[1], "cn") == 0;
    QSettings().setValue(QStringLiteral("AppleLanguages"),
                         QStringList{chinese ? QStringLiteral("zh-Hans-CN") : QStringLiteral("en-US")});
    VXResetLanguageCacheForTesting();
    VXStore::setupStoreConfiguration();
    VXRegisterViewClasses();
    VXPopUpFunction::setWelcomeViewDuration(0.1);

    MatchedListener listener;
    QWidget window;
    window.setWindowTitle(QStringLiteral("Vexlo"));
    window.resize(1000, 700);
    VXScreenServices services;
    services.mouseListener = &listener;
    VXScreenServices::attach(&window, services);
    auto *controller = new VXMainController(&window);
    controller->view()->setGeometry(0, 0, 1000, 700);
    window.show();
    VXMainView *view = controller->view();

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QByteArray pending;
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
        char buf[512];
        const ssize_t n = ::read(STDIN_FILENO, buf, sizeof buf);
        if (n <= 0) {
            QCoreApplication::quit();
            return;
        }
        pending.append(buf, n);
        int nl;
        while ((nl = pending.indexOf('\n')) >= 0) {
            const QString line = QString::fromUtf8(pending.left(nl)).trimmed();
            pending.remove(0, nl + 1);
            const QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            const QString cmd = words.value(0);
            const quint16 usage = quint16(words.value(1).toUInt());
            bool ok = true;
            if (cmd == QLatin1String("quit")) {
                QCoreApplication::quit();
                return;
            } else if (cmd == QLatin1String("main")) {
                closeAll();
            } else if (cmd == QLatin1String("button")) {
                controller->showMouseSettingViewWithBtn(usage);
            } else if (cmd == QLatin1String("wheel")) {
                controller->showScrollWheelSettingViewWithBtn(usage);
            } else if (cmd == QLatin1String("about")) {
                controller->aboutBtnChick();
            } else if (cmd == QLatin1String("login")) {
                controller->showLoginView();
            } else if (cmd == QLatin1String("userinfo")) {
                VXPopUpFunction::show_userInfoView(view, nullptr);
            } else if (cmd == QLatin1String("sync")) {
                VXPopUpFunction::show_syncMenuView(view, [] {}, [] {});
            } else if (cmd == QLatin1String("reset")) {
                controller->restoreDefaultBtnChick();
            } else if (cmd == QLatin1String("pair")) {
                VXPopUpFunction::show_matchCodeView(view);
            } else if (cmd == QLatin1String("chooser")) {
                view->appChooserButton()->click();
            } else if (cmd == QLatin1String("toast")) {
                VXPopUpFunction::show_resultView(view, true, words.mid(1).join(QLatin1Char(' ')));
            } else if (cmd == QLatin1String("function")) {
                auto mgr = VXMouseStoreMgr::mouseForApp(QString::fromLatin1(kAppNameAllKey));
                auto entry = mgr ? mgr->getMouseKeyModel(usage) : nullptr;
                ok = entry != nullptr;
                if (ok) {
                    VXMouseKeyWriter::setActionKey(entry, words.value(2));
                    controller->actionKeyChanged();
                }
            } else {
                ok = false;
            }
            if (!ok) {
                answer("error " + line.toUtf8());
                continue;
            }
            // Popups fade and slide in; the indicators fade.
            QTimer::singleShot(700, &app, [] { answer("ready"); });
        }
    });
    QTimer::singleShot(1200, &app, [] { answer("started"); });
    const int rc = app.exec();
    closeAll();
    delete controller;
    VXObjectStore::closeDefaultStore();
    return rc;
}
