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
    l->setAttribute(Qt::WA_TransparentForMouseEvents);
    setLabelColor(l, color);
    return l;
}

void setLabelColor(QLabel *label, const QColor &color)
{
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
    return box;
}

bool isEmpty(const QLineEdit *field)
{
    return !field || field->text().isEmpty();
}

} // namespace VXCellParts
