// Renders the UI kit to PNG files: controls in their four looks, the image set, the form cells,
// the confirmation popup and the result toasts, once in English and once in Chinese, at scale
// factors 1 and 2.
#include "ui/kit/cells/VXCenterTitleCV.h"
#include "ui/kit/cells/VXHeadlineCV.h"
#include "ui/kit/cells/VXOpenButtonCV.h"
#include "ui/kit/cells/VXPopUpBackCV.h"
#include "ui/kit/cells/VXPopUpContentCV.h"
#include "ui/kit/cells/VXPopUpDetailCV.h"
#include "ui/kit/cells/VXPopUpFailTipsCV.h"
#include "ui/kit/cells/VXPopUpHelpCV.h"
#include "ui/kit/cells/VXPopUpOneBtnCV.h"
#include "ui/kit/cells/VXPopUpSecureTFCV.h"
#include "ui/kit/cells/VXPopUpTFCV.h"
#include "ui/kit/cells/VXPopUpTitleCV.h"
#include "ui/kit/cells/VXPopUpTwoBtnCV.h"
#include "ui/kit/cells/VXSpaceCV.h"
#include "ui/kit/cells/VXSplitlineCV.h"
#include "ui/kit/cells/VXTextFieldCV.h"
#include "ui/kit/cells/VXUserHeaderCV.h"
#include "ui/kit/cells/VXUserModifyPwdCV.h"
#include "ui/kit/controls/VXButton.h"
#include "ui/kit/controls/VXHalfRoundBtn.h"
#include "ui/kit/controls/VXHalfRoundButton.h"
#include "ui/kit/controls/VXImageButton.h"
#include "ui/kit/controls/VXImageView.h"
#include "ui/kit/controls/VXLogoButton.h"
#include "ui/kit/controls/VXOpenButton.h"
#include "ui/kit/controls/VXSmallImageButton.h"
#include "ui/kit/controls/VXTextField.h"
#include "ui/kit/popup/VXPopUpFunction.h"
#include "ui/kit/popup/VXPopUpManager.h"
#include "ui/kit/style/VXColor.h"
#include "ui/kit/style/VXFont.h"
#include "ui/kit/style/VXTextStyle.h"
#include "ui/kit/table/VXTableView.h"
#include "ui/kit/views/VXTitleContentTwoBtnView.h"
#include "ui/services/VXViewClasses.h"
#include "util/VXTexts.h"

#include "GalleryPages.h"
#include "GallerySupport.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEnterEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QSettings>

#include <cstdio>

using namespace gallery;

namespace {

// The four looks: normal, mouse over, pressed, disabled.
enum Look { Normal, Hover, Pressed, Disabled };
// Indexed by Look, so the order has to follow the enum; renderControls() uses the same index for
// the column.
const char *const kLookNames[] = {"normal", "mouse over", "pressed", "disabled"};

// Puts a widget into one look by sending it the events a real pointer would cause. The widget
// needs its final geometry and its window first, since the positions are worked out from both.
// Normal needs no step.
void applyLook(QWidget *w, Look look)
{
    // QRectF gives the true centre: (60, 15) for a 120 x 30 widget, where the whole-number QRect
    // would give (59, 14).
    const QPointF c = QRectF(w->rect()).center();
    if (look == Disabled) {
        w->setEnabled(false);
        return;
    }
    // A press is preceded by an enter event, as with a real mouse, so the pressed look builds on
    // the hover state.
    if (look == Hover || look == Pressed) {
        QEnterEvent enter(c, w->mapTo(w->window(), c), w->mapToGlobal(c));
        // sendEvent() runs the handler before it returns and does not take ownership, so an event
        // on the stack is fine.
        QApplication::sendEvent(w, &enter);
    }
    if (look == Pressed) {
        // No release follows, which keeps the widget pressed until the picture is taken.
        QMouseEvent press(QEvent::MouseButtonPress, c, w->mapToGlobal(c), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w, &press);
    }
}

} // namespace

// Builds one row for each control and one column for each look. Every look gets a widget of its
// own, so the four can stand side by side in one picture.
void renderControls()
{
    QWidget page;
    page.setAutoFillBackground(true);
    // The 12 rows add up to 336 of height and 216 of gaps, so from the start at 36 they end at
    // 588. Another row needs a taller page.
    page.resize(920, 600);
    page.setPalette(QPalette(Qt::white));
    // The disabled column starts at 150 + 3 * 190 = 720, and the widest control, 170, ends at 890
    // within the 920 of the page.
    const int col0 = 150, step = 190;
    for (int i = 0; i < 4; ++i)
        caption(&page, QString::fromLatin1(kLookNames[i]), col0 + i * step, 10);
    int y = 36;
    // Captures y by reference and moves it on after each row, so the order of the calls below is
    // the order in the picture. A first row of height 30 takes y from 36 to 84.
    auto row = [&](const QString &name, const std::function<QWidget *(QWidget *)> &make, QSize size) {
        caption(&page, name, 10, y + size.height() / 2 - 8);
        for (int i = 0; i < 4; ++i) {
            QWidget *w = make(&page);
            w->setGeometry(col0 + i * step, y, size.width(), size.height());
            // The page is already visible, and Qt keeps a child added to a visible parent hidden
            // until it is shown.
            w->show();
            // Comes last, after the geometry is set, because applyLook() aims at the middle of the
            // widget.
            applyLook(w, Look(i));
        }
        y += size.height() + 18;
    };
    page.show();
    row("VXButton", [](QWidget *p) {
        auto *b = new VXButton(VXText::website(), p);
        b->setNTextColor(VXColor::appStyle_030406());
        b->setETextColor(VXColor::appStyle_00B5CB());
        b->setHTextColor(VXColor::appStyle_00B5CB());
        return b;
    }, QSize(120, 30));
    row("VXHalfRoundButton", [](QWidget *p) { return new VXHalfRoundButton(VXText::connectDevices(), p); }, QSize(130, 36));
    row("VXOpenButton", [](QWidget *p) { return new VXOpenButton(p); }, QSize(32, 32));
    row("VXHalfRoundBtn", [](QWidget *p) {
        auto *b = new VXHalfRoundBtn(p);
        // row() sets the geometry only after this function returns, so the size is given here to
        // have the title set at the final width. It has to match the QSize passed to row().
        b->resize(120, 36);
        b->setLayerBorderWidth(1);
        b->setLayerBorderColor(VXColor::appStyle_D5D5D5());
        b->setTitle(VXText::about());
        return b;
    }, QSize(120, 36));
    row("VXImageButton", [](QWidget *p) {
        auto *b = new VXImageButton(p);
        b->resize(120, 22);
        b->setTitle(VXText::about(), "btn_about", "btn_about_s", "btn_about_hl");
        return b;
    }, QSize(120, 22));
    row("VXImageButton", [](QWidget *p) {
        auto *b = new VXImageButton(p);
        b->resize(120, 22);
        // This label does not come from VXText, so the language is chosen here by hand.
        b->setTitle(VXIsEnglish() ? QStringLiteral("Sync") : QStringLiteral("同步"), "btn_cloud", "btn_cloud_s", "btn_cloud_hl");
        return b;
    }, QSize(120, 22));
    row("VXImageButton", [](QWidget *p) {
        auto *b = new VXImageButton(p);
        b->resize(120, 22);
        b->setTitle(QStringLiteral("Vexlo"), "btn_my", "btn_my_s", "btn_my_hl");
        return b;
    }, QSize(120, 22));
    row("VXSmallImageButton", [](QWidget *p) {
        auto *b = new VXSmallImageButton(p);
        b->resize(130, 22);
        b->setTitle(VXText::showDesktop(), "btn_select", "btn_select_s");
        return b;
    }, QSize(130, 22));
    row("VXLogoButton", [](QWidget *p) { return new VXLogoButton(p); }, QSize(24, 24));
    row("VXTextField", [](QWidget *p) {
        // The box is what row() places and applyLook() acts on. Disabling it disables the field
        // inside as well, but the enter and press events go to the box alone.
        auto *box = new VXFlippedView(p);
        box->setLayerBorderWidth(1);
        box->setLayerBorderColor(VXColor::appStyle_9E9C9D());
        // Half the row height of 36, which makes the ends fully round.
        box->setLayerCornerRadius(18);
        auto *tf = new VXTextField(box);
        // Leaves 14 free on the left and on the right of the 170 wide box, and 1 above and below
        // for the border.
        tf->setGeometry(14, 1, 142, 34);
        VXTextStyle::applyPlaceholder(tf, VXTextStyle::tfPlaceholder(VXText::enterTheWebsite(), 0));
        return box;
    }, QSize(170, 36));
    row("VXSecureTextField", [](QWidget *p) {
        auto *tf = new VXSecureTextField(p);
        VXTextStyle::applyPlaceholder(tf, VXTextStyle::tfPlaceholder(VXText::password(), 2));
        return tf;
    }, QSize(140, 30));
    row("help link", [](QWidget *p) {
        auto *b = new VXButton(p);
        b->setStyledTitle(VXTextStyle::popHelpBtn(VXText::forgotPassword82()));
        b->setNTextColor(VXColor::appStyle_909090());
        b->setETextColor(VXColor::appStyle_00B5CB());
        b->setHTextColor(VXColor::appStyle_00B5CB());
        return b;
    }, QSize(140, 24));
    save(&page, QStringLiteral("controls"));
}

// Shows each named colour as a swatch over its label, then a line of text in each of two font
// weights. The labels are written by hand and not taken from the colours, so a swatch that does
// not fit its label shows a changed value.
void renderPalette()
{
    QWidget page;
    page.resize(760, 130);
    page.setPalette(QPalette(Qt::white));
    // With a step of 44 the 17 swatches start at 10 to 714 and end at 750. An eighteenth would
    // start at 758 and run out of the 760 wide page.
    const std::pair<const char *, QColor> colours[] = {
        {"FFFFFF", VXColor::appStyle_FFFFFF(1)}, {"000000", VXColor::appStyle_000000(1)}, {"D1D1D1", VXColor::appStyle_D1D1D1()},
        {"D5D5D5", VXColor::appStyle_D5D5D5()}, {"F3F3F3", VXColor::appStyle_F3F3F3()}, {"9E9C9D", VXColor::appStyle_9E9C9D()},
        {"020305", VXColor::appStyle_020305()}, {"00B5CB", VXColor::appStyle_00B5CB()}, {"505050", VXColor::appStyle_505050()},
        {"030406", VXColor::appStyle_030406()}, {"3E33D3", VXColor::appStyle_3E33D3()}, {"4034D0", VXColor::appStyle_4034D0()},
        {"237DF6", VXColor::appStyle_237DF6()}, {"F9F9F9", VXColor::appStyle_F9F9F9()}, {"D8D8D8", VXColor::appStyle_D8D8D8()},
        {"909090", VXColor::appStyle_909090()}, {"F46A56", VXColor::appStyle_F46A56()}};
    int x = 10;
    for (const auto &[name, colour] : colours) {
        auto *sw = new VXFlippedView(&page);
        sw->setGeometry(x, 10, 36, 36);
        sw->setLayerBackgroundColor(colour);
        // Without the border the white swatch would vanish on the white page.
        sw->setLayerBorderWidth(1);
        sw->setLayerBorderColor(VXColor::appStyle_D5D5D5());
        sw->setLayerCornerRadius(6);
        auto *l = caption(&page, QString::fromLatin1(name), x - 4, 50);
        // As wide as the step between swatches, so neighbouring labels meet without overlapping.
        l->resize(44, 16);
        x += 44;
    }
    auto *light = new QLabel(QStringLiteral("Light 14 · ") + VXText::welcomeToUseVexloDriver(), &page);
    light->setFont(VXFont::STHeitiSCLight(14));
    light->setGeometry(10, 76, 740, 20);
    auto *medium = new QLabel(QStringLiteral("Medium 16 · ") + VXText::resetToDefaultSettings(), &page);
    medium->setFont(VXFont::STHeitiSCMedium(16));
    medium->setGeometry(10, 100, 740, 24);
    save(&page, QStringLiteral("palette"));
}

// Lays out the small images in a fixed grid, then lets the large backgrounds flow in rows below
// it. The height of 1000 is provisional and is replaced once the last row is known.
void renderImages()
{
    const char *names[] = {"btn_about", "btn_about_s", "btn_about_hl", "btn_cloud", "btn_cloud_s", "btn_cloud_hl",
                           "btn_my", "btn_my_s", "btn_my_hl", "btn_focus", "btn_focus_hl", "icon_point",
                           "icon_point2", "icon_more", "icon_more_hl", "btn_select", "btn_select_s", "btn_add",
                           "btn_add_hl", "btn_add_s", "login_btn_back", "login_btn_back_s", "login_btn_back_hl",
                           "btn_back", "btn_back_hl", "btn_back_s", "icon_success", "icon_fail"};
    QWidget page;
    page.resize(760, 1000);
    page.setPalette(QPalette(Qt::white));
    int i = 0;
    for (const char *n : names) {
        // Six to a row: image 8 falls in column 2 of row 1, at x = 10 + 248 = 258 and y = 10 + 64
        // = 74.
        const int x = 10 + (i % 6) * 124, y = 10 + (i / 6) * 64;
        auto *v = new VXImageView(&page);
        const VXImage image = VXImage::named(n);
        v->setImage(image);
        // The view takes the image's own size, so the image is shown unscaled.
        v->setGeometry(x + 40, y, int(image.size().width()), int(image.size().height()));
        caption(&page, QString::fromLatin1(n), x, y + 36)->resize(120, 16);
        ++i;
    }
    // Rounds the number of grid rows up: 28 names give 33 / 6 = 5 rows, so the backgrounds start
    // at 10 + 320 + 10 = 340.
    int y = 10 + ((i + 5) / 6) * 64 + 10;
    int x = 10;
    int rowHeight = 0;
    for (const char *n : {"bg_mouse", "bg_pair", "bg_pair_cn", "bg_pair_step2"}) {
        auto *v = new VXImageView(&page);
        const VXImage image = VXImage::named(n);
        v->setImage(image);
        const QSize s = image.size().toSize();
        // Starts a new row when the image would pass x = 750, which keeps a margin of 10. After an
        // image 400 wide x is 430, so one of 330 would end at 760 and wraps.
        if (x + s.width() > 750) {
            x = 10;
            y += rowHeight + 30;
            // The new row has its own tallest image, so the height of the row before must not
            // carry over.
            rowHeight = 0;
        }
        v->setGeometry(x, y, s.width(), s.height());
        caption(&page, QString::fromLatin1(n), x, y + s.height() + 2);
        x += s.width() + 20;
        rowHeight = qMax(rowHeight, s.height());
    }
    // The 30 below the last row leaves room for its captions.
    page.resize(760, y + rowHeight + 30);
    save(&page, QStringLiteral("images"));
}

// Stacks the cell kinds in one table, with a model for each row, and then cuts the page to the
// height that the rows report.
void renderCells()
{
    QWidget page;
    page.resize(420, 1040);
    page.setPalette(QPalette(Qt::white));
    auto *table = new VXTableView(&page);
    table->setGeometry(0, 0, 420, 1040);
    table->setData_Source({
        VXPopUpBackCVModel::btnEvent("kBack"),
        VXHeadlineCVModel::headline(VXText::changePassword()),
        VXSplitlineCVModel::padding(30),
        VXSpaceCVModel::height(10),
        VXCenterTitleCVModel::isSelected(true, VXText::showDesktop(), "kOption", "showDesktop"),
        VXCenterTitleCVModel::isSelected(false, VXText::appWindows(), "kOption", "appWindows"),
        VXTextFieldCVModel::defaultValue("", VXText::enterTheWebsite(), "kUrl"),
        VXSpaceCVModel::height(10),
        VXTextFieldCVModel::defaultValue("https://www.vexlo.com", VXText::enterTheWebsite(), "kUrl"),
        VXOpenButtonCVModel::isOpenFile(true, "kOpen"),
        VXPopUpTitleCVModel::title(VXText::resetToDefaultSettings()),
        VXPopUpContentCVModel::content(VXText::resettingToDefaultSettingsClearsAll()),
        VXPopUpTFCVModel::defaultValue("", VXText::password()),
        VXPopUpSecureTFCVModel::defaultValue("secret", VXText::confirmPassword()),
        VXPopUpFailTipsCVModel::title(VXText::passwordShouldNotBeBlank()),
        VXPopUpHelpCVModel::btnName(VXText::forgotPassword82(), "kHelp"),
        VXPopUpOneBtnCVModel::btnName(VXText::ok(), "kOne", 160, true),
        VXSpaceCVModel::height(6),
        VXPopUpOneBtnCVModel::btnName(VXText::save(), "kOne", 160, false),
        VXSpaceCVModel::height(6),
        VXPopUpTwoBtnCVModel::lBtnName(VXText::cancel(), VXText::ok(), "kL", "kR"),
        VXPopUpDetailCVModel::padding(30, VXText::resettingToDefaultSettingsClearsAll() + " " + VXText::makeSureThatTheDeviceIs(), 13, VXColor::appStyle_909090()),
        VXUserHeaderCVModel::title(VXText::changePassword(), "user@example.com", false, "kHeader"),
        VXSpaceCVModel::height(10),
        VXUserModifyPwdCVModel::oldPwd("", "", "", "kPwd"),
    });
    page.show();
    table->reloadData();
    spin(20);
    // As tall as the rows, so the picture ends with the last one.
    int height = 0;
    // The heights are read after the table is loaded and the events have run. Each is cut to a
    // whole number before it is added.
    for (int i = 0; i < table->numberOfRows(); ++i)
        height += int(table->rowHeight(i));
    page.resize(420, height + 10);
    // No layout ties the table to the page, so both are resized by hand.
    table->setGeometry(0, 0, 420, height + 10);
    spin(20);
    save(&page, QStringLiteral("cells"));
}

// Takes the confirmation popup and both toasts over one host. The popups are closed before the
// function ends, while host still exists.
void renderPopups()
{
    QWidget host;
    showAsMainScreen(&host);

    // Shown without animation, so the short spin(30) is enough here, while the toasts below get
    // spin(400).
    auto confirm = VXPopUpManager::showInView(&host,
        VXTitleContentTwoBtnViewModel::title(VXText::resetToDefaultSettings(), VXText::resettingToDefaultSettingsClearsAll(),
                                             VXText::cancel(), VXText::ok(), "kLeftBtnChickEvent", "kRightBtnChickEvent"),
        VXColor::appStyle_000000(0.5), true, VXPopUpAnimation::none());
    spin(30);
    save(&host, QStringLiteral("popup_confirm"));
    confirm->closeNoAnimation();
    spin(30);

    VXPopUpFunction::show_resultView(&host, true, VXText::yourPasswordHasBeenReset());
    spin(400);
    save(&host, QStringLiteral("toast_success"));
    VXPopUpFunction::show_resultView(&host, false, VXText::wrongUsernameOrPassword());
    spin(400);
    save(&host, QStringLiteral("toast_fail"));
    // The toasts' handles are not kept when they are shown, so both are closed through the list of
    // result popups.
    for (const auto &m : VXPopUpFunction::resultPopups())
        m->closeNoAnimation();
    spin(30);
}



// Renders every page once for each language. Returns 2 without an output folder argument, 1 if the
// folder cannot be made or no image was written, and 0 otherwise.
int main(int argc, char **argv)
{
    // Has to come before QApplication, which picks the platform when it is built. A platform
    // already chosen in the environment is kept; otherwise no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // QSettings finds its storage by these two names, so they are set before the settings object
    // below is made.
    QCoreApplication::setOrganizationName(QStringLiteral("Vexlo"));
    QCoreApplication::setApplicationName(QStringLiteral("vexlo-gallery"));
    // Checked after QApplication is built, because that takes Qt's own options out of argc and
    // argv.
    if (argc < 2) {
        std::fprintf(stderr, "usage: vexlo-gallery OUTDIR\n");
        return 2;
    }
    VXRegisterViewClasses();
    gallery::setOutput(QString::fromLocal8Bit(argv[1]));
    // mkpath() also succeeds when the folder is already there, so a second run into the same
    // folder works.
    if (!QDir().mkpath(gallery::outputFolder())) {
        std::fprintf(stderr, "vexlo-gallery: cannot create %s\n", argv[1]);
        return 1;
    }
    QSettings settings;
    // Read before the loop overwrites the key. An invalid value means the key did not exist, and
    // then it is removed at the end instead of being written back.
    const QVariant previous = settings.value(QStringLiteral("AppleLanguages"));
    for (const char *lang : {"en", "cn"}) {
        gallery::setLanguage(QString::fromLatin1(lang));
        // The gallery's short name is turned into a language tag: "en" becomes en-US, and "cn"
        // becomes zh-Hans-CN.
        settings.setValue(QStringLiteral("AppleLanguages"),
                          QStringList{gallery::language() == QLatin1String("en") ? QStringLiteral("en-US") : QStringLiteral("zh-Hans-CN")});
        settings.sync();
        // The language is cached, so the reset has to follow the new setting and come before the
        // first page; otherwise the second pass could keep the texts of the first.
        VXResetLanguageCacheForTesting();
        renderControls();
        renderPalette();
        renderImages();
        renderCells();
        renderPopups();
        renderSettings();
        renderAccount();
        renderPairing();
        // This page and the application chooser each point XDG_DATA_HOME at a temporary folder and
        // put it back, so neither depends on data the other left.
        renderMainScreen();
        renderAppChooser();
        renderKeyboard();
    }
    // The gallery leaves the user's language setting as it found it.
    if (previous.isValid())
        settings.setValue(QStringLiteral("AppleLanguages"), previous);
    else
        settings.remove(QStringLiteral("AppleLanguages"));
    std::printf("vexlo-gallery: %d images in %s\n", gallery::written(), qPrintable(gallery::outputFolder()));
    // A single written image is enough for success; pictures that failed on the way do not change
    // the exit code.
    return gallery::written() > 0 ? 0 : 1;
}
