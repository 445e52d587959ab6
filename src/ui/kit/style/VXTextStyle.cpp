/*
 * Builds text looks as plain values and maps an integer alignment to Qt flags; applyPlaceholder()
 * then copies the colour, alignment and text of such a value to a line edit, which keeps its own
 * font.
 */
#include "ui/kit/style/VXTextStyle.h"

#include "ui/kit/style/VXColor.h"
#include "ui/kit/style/VXFont.h"

#include <QLineEdit>
#include <QPalette>

namespace VXTextStyle {

Qt::Alignment alignmentFor(int align)
{
    switch (align) {
    case 1:
        return Qt::AlignRight | Qt::AlignVCenter;
    case 2:
        return Qt::AlignHCenter | Qt::AlignVCenter;
    default:
        return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

VXStyledText tfPlaceholder(const QString &text, int align)
{
    VXStyledText s;
    s.text = text;
    s.color = VXColor::appStyle_909090();
    s.font = VXFont::STHeitiSCLight(14);
    s.alignment = alignmentFor(align);
    return s;
}

VXStyledText popHelpBtn(const QString &text)
{
    VXStyledText s;
    s.text = text;
    s.color = VXColor::appStyle_909090();
    s.font = VXFont::STHeitiSCLight(12);
    s.alignment = Qt::AlignRight | Qt::AlignVCenter;
    s.underline = true;
    s.underlineColor = VXColor::appStyle_909090();
    return s;
}

void applyPlaceholder(QLineEdit *field, const VXStyledText &placeholder)
{
    if (!field)
        return;
    QPalette p = field->palette();
    p.setColor(QPalette::PlaceholderText, placeholder.color);
    field->setPalette(p);
    // Alignment belongs to the whole field, so typed text follows it too.
    field->setAlignment(placeholder.alignment);
    field->setPlaceholderText(placeholder.text);
    // A field without a label is named by its placeholder for screen readers, unless the screen
    // named it.
    const QString named = field->property("vxNamedByPlaceholder").toString();
    // The property tells a name given here from one given elsewhere: if both read "Phone", a new
    // placeholder "Mail" replaces them, while an accessible name "Login" that differs from the
    // property stays.
    if (field->accessibleName().isEmpty() || field->accessibleName() == named) {
        field->setAccessibleName(placeholder.text);
        field->setProperty("vxNamedByPlaceholder", placeholder.text);
    }
}

} // namespace VXTextStyle
