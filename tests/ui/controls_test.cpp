/*
 * Checks the buttons, text fields, colours, fonts and images of the UI kit by putting real widgets
 * on a host window, moving and clicking a simulated pointer, and reading back what the widgets
 * report. The hover and press tests share a fixture that builds one fully dressed button and
 * forgets whatever happened while it was being shown, so each test counts from zero. The image
 * tests work on pixels: one helper draws onto a white canvas, another returns the largest channel
 * difference between two canvases, and the reference is Qt's SVG renderer drawing the same
 * resource directly.
 */
#include "UiTestHelpers.h"

#include "ui/kit/controls/VXButton.h"
#include "ui/kit/controls/VXHalfRoundButton.h"
#include "ui/kit/controls/VXImageButton.h"
#include "ui/kit/controls/VXImageView.h"
#include "ui/kit/controls/VXTextField.h"
#include "ui/kit/style/VXColor.h"
#include "ui/kit/style/VXFont.h"
#include "ui/kit/style/VXViewExt.h"
#include "util/VXStringExt.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSvgRenderer>

namespace {

// 0x00B5CB splits into red 0x00 = 0, green 0xB5 = 181 and blue 0xCB = 203, each divided by 255; a
// colour given without alpha must come out opaque.
TEST(Palette, Rgb8SplitsTheChannels)
{
    const QColor c = VXColor::c_RGB8(0x00B5CB);
    EXPECT_DOUBLE_EQ(c.redF(), 0.0);
    EXPECT_NEAR(c.greenF(), 181.0 / 255.0, 1e-6);
    EXPECT_NEAR(c.blueF(), 203.0 / 255.0, 1e-6);
    EXPECT_DOUBLE_EQ(c.alphaF(), 1.0);
    // The tolerance is tight enough to notice an alpha rounded to 8 bits: 128 / 255 is about
    // 0.502, off by 0.002 and so outside 0.001.
    EXPECT_NEAR(VXColor::appStyle_000000(0.5).alphaF(), 0.5, 1e-3);
    // QColor::rgb() leaves the opacity out, so this compares the base colour alone: asking for 0.7
    // opacity must not shift the red, green or blue.
    EXPECT_EQ(VXColor::appStyle_D5D5D5(0.7).rgb(), VXColor::appStyle_D5D5D5().rgb());
}

TEST(Fonts, BothFacesUseTheCjkFamilyAtThePointSize)
{
    const QFont light = VXFont::STHeitiSCLight(14);
    const QFont medium = VXFont::STHeitiSCMedium(16);
    EXPECT_EQ(light.families().value(0), QStringLiteral("Noto Sans CJK SC"));
    // The size is read in pixels. QFont::pixelSize() returns -1 for a font that was sized in
    // points, so a switch to point sizes would fail here.
    EXPECT_EQ(light.pixelSize(), 14);
    EXPECT_EQ(medium.pixelSize(), 16);
    EXPECT_LT(light.weight(), medium.weight());
}

// The centre setters derive the origin from the current size. With a 40 x 20 widget, a centre x of
// 100 gives a left edge of 100 - 40 / 2 = 80, and a centre y of 50 gives a top of 50 - 20 / 2 =
// 40. The other axis and the size stay as they were.
TEST(Geometry, CenterSettersMoveOnlyTheOrigin)
{
    QWidget v;
    v.setGeometry(5, 6, 40, 20);
    VXViewExt::setCenterX(&v, 100);
    EXPECT_EQ(v.geometry(), QRect(80, 6, 40, 20));
    VXViewExt::setCenterY(&v, 50);
    EXPECT_EQ(v.geometry(), QRect(80, 40, 40, 20));
    // Setting the width keeps the left edge at 80, not the centre: the middle moves from 100 to
    // 85. Code that wants both must set the width first and the centre afterwards.
    VXViewExt::setWidth(&v, 10);
    EXPECT_EQ(v.geometry(), QRect(80, 40, 10, 20));
}

// One button with a normal, a hover and a pressed image, and a text colour for normal and hover
// only. The host is its parent and deletes it, so the tests never free btn themselves.
struct ButtonFixture : ::testing::Test
{
    QWidget host;
    VXButton *btn = nullptr;
    std::vector<unsigned> statuses;
    int clicks = 0;

    void SetUp() override
    {
        btn = new VXButton(QStringLiteral("Go"), &host);
        btn->setGeometry(50, 50, 100, 30);
        btn->setNImage(VXImage::named("btn_add"));
        btn->setEImage(VXImage::named("btn_add_hl"));
        btn->setHImage(VXImage::named("btn_add_s"));
        btn->setNTextColor(VXColor::appStyle_030406());
        btn->setETextColor(VXColor::appStyle_00B5CB());
        btn->buttonStatusChanged([this](unsigned s) { statuses.push_back(s); });
        QObject::connect(btn, &QAbstractButton::clicked, [this] { ++clicks; });
        vxuitest::showHost(&host, QSize(300, 200));
        // The pointer may already lie over the button when the window appears. It is moved away
        // first and the reports are cleared after that, so a test's first moveInto() is a real
        // entry and statuses holds nothing from the setup.
        vxuitest::moveOutOf(btn);
        statuses.clear();
    }
};

// Hovering swaps in the hover image and colour, and a completed click puts the normal image back
// although the pointer was not moved off the button. The whole sequence must give exactly three
// reports, 0, 2 and 3 in that order, so a doubled or missing report fails too.
TEST_F(ButtonFixture, HoverAndPressSwitchImageAndColour)
{
    vxuitest::moveInto(btn);
    EXPECT_EQ(btn->currentImage().name(), QStringLiteral("btn_add_hl"));
    EXPECT_EQ(btn->textColor(), VXColor::appStyle_00B5CB());
    vxuitest::click(btn);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(btn->currentImage().name(), QStringLiteral("btn_add"));
    EXPECT_EQ(statuses, (std::vector<unsigned>{0, 2, 3}));
}

// Disabling also raises the forbid flag, and while it is up neither the look, the click count nor
// the status reports may move.
TEST_F(ButtonFixture, DisabledShowsNoHoverAndIgnoresPressesUntilEnabledAgain)
{
    btn->setEnabled(false);
    EXPECT_TRUE(btn->isForbidEffect());
    vxuitest::moveInto(btn);
    vxuitest::click(btn);
    EXPECT_EQ(btn->currentImage().name(), QStringLiteral("btn_add"));
    EXPECT_EQ(btn->textColor(), VXColor::appStyle_030406());
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(statuses.empty());

    btn->setEnabled(true);
    // The pointer is still over the button from the disabled part. Leaving and coming back
    // produces a fresh entry, which is what brings up the hover look.
    vxuitest::moveOutOf(btn);
    vxuitest::moveInto(btn);
    EXPECT_EQ(btn->currentImage().name(), QStringLiteral("btn_add_hl"));
    vxuitest::click(btn);
    EXPECT_EQ(clicks, 1);
}

// Here the button stays enabled as far as Qt knows, so the flag has to stop the click by itself,
// without help from the disabled state.
TEST_F(ButtonFixture, ForbidFlagAloneAlsoSwallowsPresses)
{
    btn->setIsForbidEffect(true);
    vxuitest::click(btn);
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(statuses.empty());
}

TEST_F(ButtonFixture, HoverWithoutItsOwnColourKeepsTheNormalColour)
{
    // A default-constructed QColor is invalid, which stands for "no hover colour set"; the button
    // must then fall back to the normal colour instead of painting with an invalid one.
    btn->setETextColor(QColor());
    vxuitest::moveInto(btn);
    EXPECT_EQ(btn->textColor(), VXColor::appStyle_030406());
}

TEST(Button, SetTextColorWithoutColourChangesNothing)
{
    VXButton btn(QStringLiteral("Save"));
    btn.setTextColor(VXColor::appStyle_00B5CB());
    // The invalid colour must be ignored rather than stored, so the colour set on the line before
    // is still there afterwards, and so is the text.
    btn.setTextColor(QColor());
    EXPECT_EQ(btn.textColor(), VXColor::appStyle_00B5CB());
    EXPECT_EQ(btn.text(), QStringLiteral("Save"));
}

// The border is read right after setEnabled() with no event processing in between, so the button
// has to update it within the call and not at the next paint.
TEST(HalfRoundButton, DisabledBorderIsLightGreyAndEnablingRestoresIt)
{
    VXHalfRoundButton btn(QStringLiteral("OK"));
    btn.resize(120, 36);
    EXPECT_EQ(btn.layerBorderColor(), VXColor::appStyle_9E9C9D());
    btn.setEnabled(false);
    EXPECT_EQ(btn.layerBorderColor(), VXColor::appStyle_D1D1D1());
    btn.setEnabled(true);
    EXPECT_EQ(btn.layerBorderColor(), VXColor::appStyle_9E9C9D());
}

// Border and text colour change together on entry and both return on leaving, so a handler that
// resets just one of them would be caught.
TEST(HalfRoundButton, LooksFollowThePointer)
{
    QWidget host;
    auto *btn = new VXHalfRoundButton(QStringLiteral("OK"), &host);
    btn->setGeometry(20, 20, 120, 36);
    vxuitest::showHost(&host, QSize(300, 200));
    vxuitest::moveInto(btn);
    EXPECT_EQ(btn->layerBorderColor(), VXColor::appStyle_000000(1));
    EXPECT_EQ(btn->textColor(), VXColor::appStyle_00B5CB());
    vxuitest::moveOutOf(btn);
    EXPECT_EQ(btn->layerBorderColor(), VXColor::appStyle_9E9C9D());
    EXPECT_EQ(btn->textColor(), VXColor::appStyle_030406());
}

// With no image names the button must not reserve room for an icon: the width is the title's width
// plus 2, without the 7 pixel gap. The title is measured at height 22, the button's own height,
// and in the label's font, since another font would give another width.
TEST(ImageButton, WithoutImageHidesIconCentresLabelAndMeasuresTitleOnly)
{
    VXImageButton btn;
    btn.resize(120, 22);
    btn.setTitle(QStringLiteral("About"), QString(), QString(), QString());
    // isHidden() is asked because this button is never shown: isVisible() would be false for the
    // icon view in any case, while isHidden() tells that it was hidden explicitly.
    EXPECT_TRUE(btn.imageV()->isHidden());
    EXPECT_TRUE(btn.titleLabel()->alignment() & Qt::AlignHCenter);
    const qreal title = VXStringExt::sizeWithMaxH(QStringLiteral("About"), 22, btn.titleLabel()->font()).width();
    EXPECT_DOUBLE_EQ(btn.getWidth(), title + 2);
}

// The width is icon + 7 + title + 2. For example, an icon 16 wide beside a title 40 wide gives 16
// + 7 + 40 + 2 = 65.
TEST(ImageButton, WithImageAddsIconWidthAndGapAndSelectsItsHoverLook)
{
    VXImageButton btn;
    btn.resize(120, 22);
    btn.setTitle(QStringLiteral("About"), "btn_about", "btn_about_s", "btn_about_hl");
    EXPECT_EQ(btn.imageV()->image().name(), QStringLiteral("btn_about")) << "shown before any hover";
    const qreal icon = VXImage::named("btn_about").size().width();
    // Stops the test if the image has no width, because the icon's share of the sum would then go
    // untested.
    ASSERT_GT(icon, 0);
    const qreal title = VXStringExt::sizeWithMaxH(QStringLiteral("About"), 22, btn.titleLabel()->font()).width();
    EXPECT_DOUBLE_EQ(btn.getWidth(), icon + 7 + title + 2);
    // Selecting switches the icon to the second image name and deselecting brings back the first,
    // with no pointer involved.
    btn.setIsSelected(true);
    EXPECT_EQ(btn.imageV()->image().name(), QStringLiteral("btn_about_s"));
    btn.setIsSelected(false);
    EXPECT_EQ(btn.imageV()->image().name(), QStringLiteral("btn_about"));
}

TEST(TextFields, ReportFocusAndEveryChange)
{
    QWidget host;
    auto *tf = new VXTextField(&host);
    int first = 0, changes = 0;
    tf->tfFirstR = [&] { ++first; };
    tf->tfChange = [&] { ++changes; };
    vxuitest::showHost(&host, QSize(200, 100));
    host.activateWindow();
    tf->setFocus();
    QTest::keyClicks(tf, "ab");
    // The number of focus events depends on how the window gets activated, so this is a lower
    // bound. The typed text has no such freedom: two characters must give two change reports.
    EXPECT_GE(first, 1);
    EXPECT_EQ(changes, 2);

    VXSecureTextField secure;
    int secureChanges = 0;
    secure.tftextDidChange = [&] { ++secureChanges; };
    // Text set by the program must be reported like typed text, which a handler tied to
    // QLineEdit::textEdited would miss, since that signal stays silent for setText().
    secure.setText("x");
    EXPECT_EQ(secure.echoMode(), QLineEdit::Password);
    EXPECT_EQ(secureChanges, 1);
}

TEST(Images, EveryNamedImageOfTheSetExists)
{
    const char *names[] = {"btn_about", "btn_about_s", "btn_about_hl", "btn_cloud", "btn_cloud_s", "btn_cloud_hl",
                           "btn_my", "btn_my_s", "btn_my_hl", "btn_focus", "btn_focus_hl", "icon_point",
                           "icon_point2", "icon_more", "icon_more_hl", "btn_select", "btn_select_s", "btn_add",
                           "btn_add_s", "btn_add_hl", "login_btn_back", "login_btn_back_s", "login_btn_back_hl",
                           "btn_back", "btn_back_s", "btn_back_hl", "bg_pair", "bg_pair_cn", "bg_pair_step2",
                           "icon_success", "icon_fail", "bg_mouse"};
    for (const char *n : names) {
        const VXImage image = VXImage::named(n);
        EXPECT_FALSE(image.isNull()) << n;
        EXPECT_FALSE(image.size().isEmpty()) << n;
    }
    // An unknown name must give a null image. Without this, the isNull() checks in the loop would
    // prove nothing.
    EXPECT_TRUE(VXImage::named("no_such_image").isNull());
}

// Largest difference found in any channel, alpha included, over the whole picture. For pixels (10,
// 20, 30, 255) and (12, 20, 27, 255) the result is 3. Images of different size give 256, one more
// than two 8-bit channels can differ by, so no tolerance lets them pass.
int maxChannelDifference(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return 256;
    int worst = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            worst = std::max({worst, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                              std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
        }
    }
    return worst;
}

// Paints on a white 320 x 460 canvas in logical units. At scale 1.5 the image has 480 x 690 real
// pixels, but its device pixel ratio lets paint() keep the same coordinates at each scale.
QImage drawn(qreal scale, const std::function<void(QPainter &)> &paint)
{
    QImage out(QSize(320, 460) * scale, QImage::Format_ARGB32_Premultiplied);
    out.setDevicePixelRatio(scale);
    out.fill(Qt::white);
    QPainter p(&out);
    p.setRenderHint(QPainter::Antialiasing);
    paint(p);
    return out;
}

// Renderings are copied where the vectors would have been drawn: whole and half pixels, scale
// factors 1, 1.5 and 2, a first paint that renders and a second that reuses (an icon) or
// draws the vectors (the large picture, which is not kept).
TEST(Images, RenderingsGiveThePixelsOfTheVectors)
{
    struct Case {
        const char *name;
        qreal scale;
        // At scale 1.5 the target at (3, 7) sized 100.5 x 147 falls on device pixels (4.5, 10.5)
        // sized 150.75 x 220.5, so both its origin and its size are fractional.
        QRectF target;
    } cases[] = {{"bg_mouse", 1, {10, 12, 150, 220}},   {"bg_mouse", 2, {10, 12, 150, 220}},
                 {"bg_mouse", 1, {10.5, 12.25, 150, 220}}, {"bg_mouse", 1.5, {3, 7, 100.5, 147}},
                 {"btn_focus", 1, {10.5, 12.25, 24, 24}},  {"btn_focus", 2, {40, 30, 24, 24}}};
    for (const Case &c : cases) {
        const VXImage image = VXImage::named(QString::fromLatin1(c.name));
        QSvgRenderer vectors(QStringLiteral(":/images/%1.svg").arg(QString::fromLatin1(c.name)));
        const QImage direct = drawn(c.scale, [&](QPainter &p) { vectors.render(&p, c.target); });
        // The same VXImage object serves both passes. Creating it inside the loop could turn the
        // second paint into another first one.
        for (int pass = 0; pass < 2; ++pass) {
            const QImage copied = drawn(c.scale, [&](QPainter &p) { image.paint(&p, c.target); });
            // Copying a rendering may round a blended edge differently from drawing it in place,
            // hence 2 steps of 255 are allowed.
            EXPECT_LE(maxChannelDifference(direct, copied), 2) << c.name << " scale " << c.scale << " pass " << pass;
        }
    }
    const VXImage image = VXImage::named(QStringLiteral("bg_mouse"));
    QSvgRenderer vectors(QStringLiteral(":/images/bg_mouse.svg"));
    // A turned painter gets the vectors themselves.
    auto turned = [](QPainter &p) {
        // (160, 230) is the middle of the canvas and the target rectangle is centred on the
        // origin, so the turned picture stays clear of the edges.
        p.translate(160, 230);
        p.rotate(30);
    };
    const QImage direct = drawn(1, [&](QPainter &p) {
        turned(p);
        vectors.render(&p, QRectF(-75, -110, 150, 220));
    });
    const QImage painted = drawn(1, [&](QPainter &p) {
        turned(p);
        image.paint(&p, QRectF(-75, -110, 150, 220));
    });
    // No tolerance here: both sides draw the vectors under the same transform, so a single
    // differing pixel means that a copied rendering was used.
    EXPECT_EQ(maxChannelDifference(direct, painted), 0);
}

// An image view renders its picture on a worker once it knows its size; its first paint shows
// that rendering.
TEST(Images, AViewsFirstPaintShowsThePreparedRendering)
{
    VXImageView view;
    view.setImageName(QStringLiteral("bg_mouse"));
    view.resize(300, 440);
    // The grab decides the pixel size and the device pixel ratio, and the reference below copies
    // both, so the comparison holds on a scaled display too.
    const QImage shown = view.grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QImage direct(shown.size(), QImage::Format_ARGB32_Premultiplied);
    direct.setDevicePixelRatio(shown.devicePixelRatio());
    direct.fill(view.palette().color(QPalette::Window)); // the grab of a window has its background
    {
        // The inner scope ends the painter before the image is read for the comparison.
        QPainter p(&direct);
        QSvgRenderer(QStringLiteral(":/images/bg_mouse.svg")).render(&p, VXFitRect(view.image().size(), view.rect()));
    }
    EXPECT_LE(maxChannelDifference(direct, shown), 2);
}

TEST(Images, DrawOnlyInThePalette)
{
    const QStringList palette = {"FFFFFF", "000000", "D1D1D1", "D5D5D5", "F3F3F3", "9E9C9D", "020305", "00B5CB", "505050",
                                 "030406", "3E33D3", "4034D0", "237DF6", "F9F9F9", "D8D8D8", "909090", "F46A56"};
    const QStringList files = QDir(QStringLiteral(":/images")).entryList({QStringLiteral("*.svg")});
    // The 32 names listed in the test of the named images need at least 32 files. An empty
    // directory would otherwise let the loop below pass without looking at anything.
    ASSERT_GE(files.size(), 32);
    static const QRegularExpression colour(QStringLiteral("#([0-9A-Fa-f]{6})\\b"));
    for (const QString &name : files) {
        QFile f(QStringLiteral(":/images/") + name);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
        const QString svg = QString::fromUtf8(f.readAll());
        // The pattern takes a # followed by exactly six hex digits, and the match is put in upper
        // case first, so #00b5cb counts as 00B5CB.
        for (const auto &m : colour.globalMatch(svg))
            EXPECT_TRUE(palette.contains(m.captured(1).toUpper())) << name.toStdString() << " uses #" << m.captured(1).toStdString();
    }
}

} // namespace
