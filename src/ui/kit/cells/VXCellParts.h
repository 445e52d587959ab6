#pragma once
// Small builders shared by the cells: labels and input boxes in the kit's fonts and colours.
#include <QColor>
#include <QFont>

class QLabel;
class QLineEdit;
class QWidget;
class VXFlippedView;

namespace VXCellParts {

// The form's side margin.
constexpr int kMargin = 30;
// The inset of the account forms' entries and of the underline drawn under each.
constexpr int kEntryUnderlinePadding = 80;

QLabel *label(QWidget *parent, const QFont &font, const QColor &color, Qt::Alignment alignment);
void setLabelColor(QLabel *label, const QColor &color);
// The bordered, fully rounded box around an input field.
VXFlippedView *inputBox(QWidget *parent);
// Whether the field's text is empty.
bool isEmpty(const QLineEdit *field);
// The thin line under a popup entry.
VXFlippedView *underline(QWidget *parent);
// A popup entry, inset from the cell's sides.
void layoutEntry(QWidget *cell, QWidget *field);
// Shows a model's text in a field; an unchanged text is left alone so that the caret stays
// where the user put it while the model echoes an edit back.
void showText(QLineEdit *field, const QString &text);

} // namespace VXCellParts
