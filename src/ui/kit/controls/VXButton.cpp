/*
 * Keeps images and title colours for the normal, entered and pressed looks, and copies the one due
 * now into m_image and m_titleColor, which paintEvent draws. Mouse, show and enable events drive
 * the switch, and reportStatus then tells the virtual hook first and the callback second.
 * m_isForbidEffect blocks hover and press, while m_pressed ties a release to an accepted press.
 */
#include "ui/kit/controls/VXButton.h"

#include "ui/kit/controls/VXFlippedView.h"
#include "ui/kit/controls/VXImageView.h"
#include "ui/kit/controls/VXTrackView.h"
#include "ui/kit/style/VXColor.h"
#include "ui/kit/style/VXFocusRing.h"
#include "ui/kit/style/VXFont.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

VXButton::VXButton(QWidget *parent) : QPushButton(parent)
{
    // Virtual calls in a constructor do not reach a derived class, so this runs VXButton's
    // version; a subclass has to call its own from its own constructor.
    setupConfig();
}

VXButton::VXButton(const QString &title, QWidget *parent) : QPushButton(title, parent)
{
    setupConfig();
}

void VXButton::setupConfig()
{
    // One press is one click, no platform highlight. Tab reaches it (with the kit's ring); a
    // click does not take the focus from a field being typed in.
    setFocusPolicy(Qt::TabFocus);
    VXFocusRing::attach(this, 4);
    setAutoDefault(false);
    setFlat(true);
    setMouseTracking(true);
    m_titleFont = VXFont::STHeitiSCLight(14);
}

void VXButton::setIsSelected(bool selected)
{
    m_isSelected = selected;
}

void VXButton::setNImage(const VXImage &image)
{
    m_nImage = image;
    setCurrentImage(image);
}

void VXButton::setCurrentImage(const VXImage &image)
{
    m_image = image;
    update();
}

void VXButton::setNTextColor(const QColor &color)
{
    m_nTextColor = color;
    setTitleColor(color);
}

void VXButton::setTextColor(const QColor &color)
{
    if (!color.isValid())
        return;
    m_titleColor = color;
    // Alignment and font are reset along with the colour, so a setTitleFont() call has to come
    // after this one to last.
    m_titleAlignment = Qt::AlignCenter;
    m_titleFont = VXFont::STHeitiSCLight(14);
    update();
}

QColor VXButton::textColor() const
{
    return m_titleColor.isValid() ? m_titleColor : palette().color(QPalette::ButtonText);
}

void VXButton::setTitleColor(const QColor &color)
{
    if (!color.isValid())
        return;
    m_titleColor = color;
    update();
}

void VXButton::setStyledTitle(const VXStyledText &styled)
{
    setText(styled.text);
    // Stored unchecked, unlike in setTitleColor(): an invalid colour makes textColor() use the
    // palette. It does not become the normal colour, so a valid m_nTextColor replaces it when the
    // pointer leaves.
    m_titleColor = styled.color;
    m_titleFont = styled.font;
    m_titleAlignment = styled.alignment;
    m_underline = styled.underline;
    update();
}

void VXButton::setTitleFont(const QFont &font)
{
    m_titleFont = font;
    update();
}

bool VXButton::mouseInView() const
{
    return VXMouseInView(this);
}

void VXButton::updateTrackingAreas()
{
    // Brings the look in line with the pointer when no enter or leave event comes, as when the
    // button is shown under a resting mouse. It reports status 0 or 1 just as a real crossing
    // does.
    if (mouseInView())
        mouseEntered();
    else
        mouseExited();
}

void VXButton::mouseEntered()
{
    if (m_isForbidEffect)
        return;
    setCursor(Qt::PointingHandCursor);
    // A look without its own image or colour keeps the normal one.
    setCurrentImage(m_eImage.isNull() ? m_nImage : m_eImage);
    // With neither colour valid, setTitleColor() ignores the call and the title stays as it is.
    setTitleColor(m_eTextColor.isValid() ? m_eTextColor : m_nTextColor);
    reportStatus(0);
}

void VXButton::mouseExited()
{
    if (m_isForbidEffect)
        return;
    setCursor(Qt::ArrowCursor);
    setCurrentImage(m_nImage);
    setTitleColor(m_nTextColor);
    reportStatus(1);
}

void VXButton::statusDidChange(unsigned) {}

void VXButton::reportStatus(unsigned status)
{
    statusDidChange(status);
    if (m_statusChanged) {
        // The copy keeps the callable alive if it replaces m_statusChanged while it runs.
        const StatusBlock block = m_statusChanged;
        block(status);
    }
}

void VXButton::setLayerBackgroundColor(const QColor &color)
{
    m_layerBg = color;
    update();
}

void VXButton::setLayerBorderColor(const QColor &color)
{
    m_layerBorderColor = color;
    update();
}

void VXButton::setLayerBorderWidth(qreal width)
{
    m_layerBorderWidth = width;
    update();
}

void VXButton::setLayerCornerRadius(qreal radius)
{
    m_layerRadius = radius;
    update();
}

QSize VXButton::sizeHint() const
{
    const QFontMetrics fm(m_titleFont);
    // A title 60 wide in a font 19 high gives 84 by 27; a font 14 high would give 22, so the
    // minimum of 24 applies. A larger normal image then extends either side.
    QSize s(fm.horizontalAdvance(text()) + 24, qMax(fm.height() + 8, 24));
    if (!m_nImage.isNull())
        s = s.expandedTo(m_nImage.size().toSize());
    return s;
}

void VXButton::paintEvent(QPaintEvent *)
{
    // This opens and closes its own painter on the button, so it has to finish before the one
    // below begins: a widget takes one active painter at a time.
    VXPaintLayer(this, m_layerBg, m_layerRadius, m_layerBorderWidth, m_layerBorderColor);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // A disabled button reads as unavailable: faded image, grey title.
    if (!isEnabled())
        p.setOpacity(0.45);
    if (!m_image.isNull())
        m_image.paint(&p, VXFitRect(m_image.size(), rect()));
    p.setOpacity(1.0);
    if (text().isEmpty())
        return;
    QFont f = m_titleFont;
    f.setUnderline(m_underline);
    p.setFont(f);
    p.setPen(isEnabled() ? textColor() : VXColor::appStyle_909090());
    // A title wider than the button (larger text, a long translation) is cut with an ellipsis
    // and given whole in the tooltip, never clipped.
    const QFontMetrics fm(f);
    // The side margin follows the corner radius up to 12: at width 100, a radius of 16 leaves 76
    // for the title and a radius of 4 leaves 92.
    const int room = qMax(0, width() - 2 * qMin(12, qRound(m_layerRadius)));
    const QString shown = fm.horizontalAdvance(text()) > room ? fm.elidedText(text(), Qt::ElideRight, room) : text();
    p.drawText(rect(), int(m_titleAlignment) | Qt::TextSingleLine, shown);
    // Only a tooltip of its own making changes (a screen's own tooltip stays).
    if (toolTip().isEmpty() || toolTip() == text())
        setToolTip(shown == text() ? QString() : text());
}

void VXButton::enterEvent(QEnterEvent *event)
{
    QPushButton::enterEvent(event);
    mouseEntered();
}

void VXButton::leaveEvent(QEvent *event)
{
    QPushButton::leaveEvent(event);
    mouseExited();
}

void VXButton::mousePressEvent(QMouseEvent *event)
{
    if (m_isForbidEffect || !isEnabled()) {
        event->accept();
        return;
    }
    m_pressed = true;
    setCursor(Qt::ArrowCursor);
    setCurrentImage(m_hImage.isNull() ? m_nImage : m_hImage);
    // There is no fallback as for the image: an invalid pressed colour leaves the present title
    // colour in place.
    setTitleColor(m_hTextColor);
    // Reported before the base handler, so the pressed look is set by the time pressed() is
    // emitted.
    reportStatus(2);
    QPushButton::mousePressEvent(event);
}

void VXButton::mouseReleaseEvent(QMouseEvent *event)
{
    // Without an accepted press, or after disabling has cleared it, the release stops here and the
    // base class never turns it into a click.
    if (!m_pressed) {
        event->accept();
        return;
    }
    m_pressed = false;
    // The base handler emits clicked(), and a slot may delete this button; the guarded pointer
    // tells whether members may still be touched.
    QPointer<VXButton> self(this);
    QPushButton::mouseReleaseEvent(event);
    if (!self)
        return;
    setCurrentImage(m_nImage);
    setTitleColor(m_nTextColor);
    reportStatus(3);
}

void VXButton::keyPressEvent(QKeyEvent *event)
{
    // Enter presses it as Space does (Space is the push button's own).
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        !(event->modifiers() & ~Qt::KeypadModifier)) {
        // click() involves no mouse event, so this path reports no pressed or released status. A
        // slot may delete the button, so only the event is touched afterwards.
        if (isEnabled() && !m_isForbidEffect)
            click();
        event->accept();
        return;
    }
    QPushButton::keyPressEvent(event);
}

void VXButton::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Qt sends a double click in place of the second press, so it has to set m_pressed for its
    // release to count.
    mousePressEvent(event);
}

void VXButton::changeEvent(QEvent *event)
{
    QPushButton::changeEvent(event);
    if (event->type() == QEvent::EnabledChange) {
        // Every change of the enabled state overwrites what setIsForbidEffect() set.
        m_isForbidEffect = !isEnabled();
        if (!isEnabled()) {
            m_pressed = false;
            setCurrentImage(m_nImage);
            setTitleColor(m_nTextColor);
        }
    }
}

void VXButton::showEvent(QShowEvent *event)
{
    QPushButton::showEvent(event);
    updateTrackingAreas();
}
