// The keyboard's looks: the focus ring on each kind of kit control, and the shortcut field
// showing its stored shortcut, recording, and recording after a key it cannot record.
#include "GalleryPages.h"
#include "GallerySupport.h"

#include "ui/kit/cells/VXCenterTitleCV.h"
#include "ui/kit/cells/VXShortcutFieldCV.h"
#include "ui/kit/cells/VXTextFieldCV.h"
#include "ui/kit/controls/VXButton.h"
#include "ui/kit/controls/VXHalfRoundButton.h"
#include "ui/kit/controls/VXImageButton.h"
#include "ui/kit/controls/VXLogoButton.h"
#include "ui/kit/controls/VXOpenButton.h"
#include "ui/kit/controls/VXTextField.h"
#include "ui/kit/style/VXColor.h"
#include "ui/kit/style/VXFocusRing.h"
#include "ui/kit/table/VXTableRowView.h"
#include "ui/kit/table/VXTableView.h"
#include "ui/main/VXMouseButton.h"
#include "util/VXAccessTexts.h"
#include "util/VXTexts.h"

#include <QPainter>
#include <QPixmap>

#include <cstdio>
#include <functional>

using namespace gallery;

namespace {

// One entry of the focus ring sheet. The name serves as the caption and in the warning on stderr;
// the widget that make returns may sit deep inside what it builds, such as the text field within a
// table cell.
struct Sample {
    QString name;
    std::function<QWidget *(QWidget *)> make; // returns the control that takes the focus
};

} // namespace

// Gives the focus to one control after another and copies just that control's cell into a common
// sheet, since only one widget can hold the focus at a time. The shortcut field needs no focus, so
// its three states fit in one ordinary picture.
void renderKeyboard()
{
    const QList<Sample> samples = {
        {QStringLiteral("VXHalfRoundButton"),
         [](QWidget *p) {
             auto *b = new VXHalfRoundButton(VXText::pair(), p);
             b->setGeometry(40, 32, 130, 36);
             return b;
         }},
        {QStringLiteral("VXImageButton"),
         [](QWidget *p) {
             auto *b = new VXImageButton(p);
             b->setGeometry(60, 39, 80, 22);
             b->setTitle(VXText::about(), QStringLiteral("btn_about"), QStringLiteral("btn_about_s"),
                         QStringLiteral("btn_about_hl"));
             // The width is read after setTitle(), so that the control is as wide as its title
             // needs and the ring does not enclose empty space.
             b->resize(int(b->getWidth()), 22);
             return b;
         }},
        {QStringLiteral("VXLogoButton"),
         [](QWidget *p) {
             auto *b = new VXLogoButton(p);
             b->setGeometry(88, 38, 24, 24);
             return b;
         }},
        {QStringLiteral("VXMouseButton"),
         [](QWidget *p) {
             auto *b = new VXMouseButton(p);
             const QSize s = b->sizeHint();
             // Centred on (100, 50): the middle of the 200 wide cell, and above its middle in
             // height to leave room for the caption.
             b->setGeometry(100 - s.width() / 2, 50 - s.height() / 2, s.width(), s.height());
             return b;
         }},
        {QStringLiteral("VXOpenButton"),
         [](QWidget *p) {
             auto *b = new VXOpenButton(p);
             b->setGeometry(84, 34, 32, 32);
             return b;
         }},
        {QStringLiteral("VXButton"),
         [](QWidget *p) {
             auto *b = new VXButton(VXText::website(), p);
             b->setNTextColor(VXColor::appStyle_030406());
             b->setGeometry(50, 35, 100, 30);
             return b;
         }},
        {QStringLiteral("VXTextFieldCV"),
         [](QWidget *p) {
             auto *t = new VXTableView(p);
             t->setGeometry(0, 25, 200, 50);
             t->setData_Source({VXTextFieldCVModel::defaultValue(QString(), VXText::enterTheWebsite(), QString())});
             // The rows have to be loaded before cellAt(0) is asked for, and row 0 has to be a
             // VXTextFieldCV, as its inputTf is what takes the focus.
             t->reloadData();
             return static_cast<QWidget *>(qobject_cast<VXTextFieldCV *>(t->cellAt(0))->inputTf);
         }},
        {QStringLiteral("VXTableRowView"),
         [](QWidget *p) {
             auto *t = new VXTableView(p);
             t->setGeometry(0, 10, 200, 80);
             t->setData_Source({VXCenterTitleCVModel::isSelected(false, VXText::fullScreen(), QString(), QString()),
                                VXCenterTitleCVModel::isSelected(true, VXText::area(), QString(), QString())});
             t->reloadData();
             // Row 1 is the selected one of the two, so the ring is seen together with the
             // selected look.
             return static_cast<QWidget *>(t->rowViewAt(1));
         }},
    };

    // Each control in a cell of its own; the ring is drawn around one at a time and the cells
    // are put together.
    constexpr int kCellW = 200, kCellH = 120, kColumns = 4;
    // Rounds up: 8 samples in 4 columns give 11 / 4 = 2 rows, and a ninth would give 12 / 4 = 3.
    const int rows = int((samples.size() + kColumns - 1) / kColumns);
    QWidget page;
    page.setAutoFillBackground(true);
    page.setPalette(QPalette(Qt::white));
    page.resize(kCellW * kColumns, kCellH * rows);
    QList<QWidget *> controls;
    for (int i = 0; i < samples.size(); ++i) {
        auto *cell = new QWidget(&page);
        // Sample 5, for example, goes to column 1 and row 1, at (200, 120). The copying loop below
        // works out the same position again, so the two have to agree.
        cell->setGeometry((i % kColumns) * kCellW, (i / kColumns) * kCellH, kCellW, kCellH);
        // Kept in the order of samples, because the loop below uses one index for both lists.
        controls << samples[i].make(cell);
        caption(cell, samples[i].name, 10, kCellH - 22);
    }
    page.show();
    // Qt gives the keyboard focus only within the active window, so this has to come before the
    // setFocus() calls.
    page.activateWindow();
    spin(100);
    for (int scale : {1, 2}) {
        QPixmap sheet(page.size() * scale);
        // At scale 2 the 800 x 240 page becomes a 1600 x 480 pixmap; with the ratio set, the
        // painting below still uses page coordinates.
        sheet.setDevicePixelRatio(scale);
        // A new pixmap has undefined contents, and the page's own background is not rendered
        // below, so the white comes from here.
        sheet.fill(Qt::white);
        for (int i = 0; i < controls.size(); ++i) {
            controls[i]->setFocus(Qt::TabFocusReason);
            // As after the Tab that brought the focus here.
            VXFocusRing::setKeyboardInUse(true);
            spin(30);
            // A missing ring is only reported; the cell is still drawn and the sheet still saved.
            if (!VXFocusRing::shown())
                std::fprintf(stderr, "vexlo-gallery: no focus ring on %s\n", qPrintable(samples[i].name));
            const QRect cellRect(QPoint((i % kColumns) * kCellW, (i / kColumns) * kCellH), QSize(kCellW, kCellH));
            QPainter p(&sheet);
            // Only this cell's region is rendered, at its own place in the sheet, so cells copied
            // earlier keep their rings although the focus has moved on.
            page.render(&p, cellRect.topLeft(), QRegion(cellRect), QWidget::DrawChildren);
        }
        const QString file = QStringLiteral("%1/keyboard_focus_ring_%2@%3x.png").arg(outputFolder(), language()).arg(scale);
        if (!sheet.save(file))
            std::fprintf(stderr, "vexlo-gallery: cannot write %s\n", qPrintable(file));
    }
    // This state is shared by the whole program, so it is cleared before the next pictures,
    // including those of the second language.
    VXFocusRing::setKeyboardInUse(false);

    // The shortcut field: stored, recording, recording after a key it cannot record.
    QWidget fields;
    fields.setAutoFillBackground(true);
    fields.setPalette(QPalette(Qt::white));
    fields.resize(300, 160);
    auto *table = new VXTableView(&fields);
    table->setGeometry(0, 10, 300, 150);
    // The three rows hold the same stored shortcut, so any difference between them in the picture
    // comes from the recording state and the notice.
    auto stored = VXShortcutFieldCVModel::storedText(QStringLiteral("CONTROL+C"), VXText::enterCustomShortcuts(), QString());
    auto recording = VXShortcutFieldCVModel::storedText(QStringLiteral("CONTROL+C"), VXText::enterCustomShortcuts(), QString());
    recording->setRecording(true);
    auto refused = VXShortcutFieldCVModel::storedText(QStringLiteral("CONTROL+C"), VXText::enterCustomShortcuts(), QString());
    refused->setRecording(true);
    refused->setNotice(VXText::keyCannotBeRecorded());
    // The states are set before the models go into the table, so the first load already shows
    // them.
    table->setData_Source({stored, recording, refused});
    table->reloadData();
    fields.show();
    spin(50);
    save(&fields, QStringLiteral("keyboard_shortcut_field"));
}
