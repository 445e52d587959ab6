/*
 * Builds and adjusts the small widgets that the cells share: labels, framed boxes, lines and text
 * entries. The functions keep no state of their own; each new widget is handed to the given
 * parent, which deletes it under Qt's ownership rules.
 */
#include "ui/kit/cells/VXCellParts.h"

#include "ui/kit/controls/VXFlippedView.h"
#include "ui/kit/style/VXColor.h"

#include <QLabel>
#include <QLineEdit>

namespace VXCellParts {

QLabel *label(QWidget *parent, const QFont &font, const QColor &color, Qt::Alignment alignment)
{
    auto *l = new QLabel(parent);
    l->setFont(font);
    l->setAlignment(alignment);
    // Clicks on the text pass through to the widget beneath, so a label doesn't swallow the row's
    // own clicks.
    l->setAttribute(Qt::WA_TransparentForMouseEvents);
    setLabelColor(l, color);
    return l;
}

void setLabelColor(QLabel *label, const QColor &color)
{
    // The palette is copied, changed and set back, so its other colours survive.
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, color);
    label->setPalette(p);
}

VXFlippedView *inputBox(QWidget *parent)
{
    auto *box = new VXFlippedView(parent);
    box->setLayerBorderWidth(1);
    box->setLayerBorderColor(VXColor::appStyle_9E9C9D());
    box->setLayerCornerRadius(21);
    // The focus ring of the field inside goes around the box.
    box->setProperty("vxFieldBox", true);
    return box;
}

bool isEmpty(const QLineEdit *field)
{
    // A null field counts as empty.
    return !field || field->text().isEmpty();
}

VXFlippedView *underline(QWidget *parent)
{
    auto *line = new VXFlippedView(parent);
    line->setLayerBackgroundColor(VXColor::appStyle_D5D5D5());
    return line;
}

void layoutEntry(QWidget *cell, QWidget *field)
{
    // As wide as the underline under it, so a long entry scrolls within the line.
    const int m = kEntryUnderlinePadding;
    // A 400 by 36 cell gives x = 80, width 400 - 160 = 240 and height 35; the last pixel row stays
    // free. Below a width of 160 the field shrinks to 0 instead of going negative.
    field->setGeometry(m, 0, qMax(0, cell->width() - 2 * m), cell->height() - 1);
}

void showText(QLineEdit *field, const QString &text)
{
    if (field->text() != text)
        field->setText(text);
}

} // namespace VXCellParts
