#pragma once
// Styled texts: a text with the colour, font, alignment and underline it is shown with. The
// placeholder and help-link looks of the forms are built here.
#include <QColor>
#include <QFont>
#include <QString>

class QLineEdit;

struct VXStyledText
{
    QString text;
    QColor color;
    QFont font;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    bool underline = false;
    QColor underlineColor;
};

namespace VXTextStyle {

// Placeholder of the input fields: "909090", Light 14; align 0 left, 2 centred (1 right).
VXStyledText tfPlaceholder(const QString &text, int align);
// Help link under a form: right-aligned, "909090", thick underline, Light 12.
VXStyledText popHelpBtn(const QString &text);
// The paragraph alignment value (0 left, 1 right, 2 centred) as a Qt alignment.
Qt::Alignment alignmentFor(int align);
// Shows the styled text as the field's placeholder (colour, alignment of the field).
void applyPlaceholder(QLineEdit *field, const VXStyledText &placeholder);

} // namespace VXTextStyle
