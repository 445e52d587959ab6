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

QLabel *label(QWidget *parent, const QFont &font, const QColor &color, Qt::Alignment alignment);
void setLabelColor(QLabel *label, const QColor &color);
// The bordered, fully rounded box around an input field.
VXFlippedView *inputBox(QWidget *parent);
// Whether the field's text is empty.
bool isEmpty(const QLineEdit *field);

} // namespace VXCellParts
