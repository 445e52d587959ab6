/*
 * Gives three line edits one shared look and forwards their text changes to optional callbacks.
 * The look is applied in each constructor, so the parent given there decides where the focus ring
 * goes.
 */
#include "ui/kit/controls/VXTextField.h"

#include "ui/kit/controls/VXFlippedView.h"
#include "ui/kit/style/VXColor.h"
#include "ui/kit/style/VXFocusRing.h"
#include "ui/kit/style/VXFont.h"

namespace {
void plainField(QLineEdit *field)
{
    field->setFrame(false);
    field->setAttribute(Qt::WA_MacShowFocusRect, false);
    field->setFont(VXFont::STHeitiSCLight(14));
    // The ring goes around the rounded box the field sits in, when it has one.
    auto *box = qobject_cast<VXFlippedView *>(field->parentWidget());
    // The box counts only if it already carries this property when the field is built; otherwise
    // the ring goes around the field itself.
    if (box && !box->property("vxFieldBox").toBool())
        box = nullptr;
    VXFocusRing::attach(field, box ? VXFocusRing::kTargetRadius : 4, box);
    QPalette p = field->palette();
    p.setColor(QPalette::Base, VXColor::clear());
    p.setColor(QPalette::Text, VXColor::appStyle_030406());
    field->setPalette(p);
}

// An unset callback is skipped. The copy keeps the running closure alive if it replaces the
// callback or destroys the field.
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
    // The callback runs before QLineEdit handles the focus event.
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
