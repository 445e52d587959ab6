#include "ui/kit/controls/VXTextField.h"

#include "ui/kit/style/VXColor.h"
#include "ui/kit/style/VXFont.h"

namespace {
void plainField(QLineEdit *field)
{
    field->setFrame(false);
    field->setAttribute(Qt::WA_MacShowFocusRect, false);
    field->setFont(VXFont::STHeitiSCLight(14));
    QPalette p = field->palette();
    p.setColor(QPalette::Base, VXColor::clear());
    p.setColor(QPalette::Text, VXColor::appStyle_030406());
    field->setPalette(p);
}

void callIfSet(const std::function<void()> &f)
{
    if (f) {
        const auto copy = f;
        copy();
    }
}
} // namespace

VXTextField::VXTextField(QWidget *parent) : QLineEdit(parent)
{
    plainField(this);
    connect(this, &QLineEdit::textChanged, this, [this] { callIfSet(tfChange); });
}

void VXTextField::focusInEvent(QFocusEvent *event)
{
    callIfSet(tfFirstR);
    QLineEdit::focusInEvent(event);
}

VXSecureTextField::VXSecureTextField(QWidget *parent) : QLineEdit(parent)
{
    setupConfig();
    connect(this, &QLineEdit::textChanged, this, [this] { callIfSet(tftextDidChange); });
}

void VXSecureTextField::setupConfig()
{
    plainField(this);
    setEchoMode(QLineEdit::Password);
}

VXPopUpTF::VXPopUpTF(QWidget *parent) : QLineEdit(parent)
{
    plainField(this);
    connect(this, &QLineEdit::textChanged, this, [this] { callIfSet(tftextDidChange); });
}
