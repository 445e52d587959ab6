/*
 * Shows an icon beside a title, creating both child widgets at first use. setTitle stores three
 * image names and lays the parts out; selection and pointer statuses then pick among those names
 * and recolour the title. getWidth and layoutParts both count a gap of 7 after the icon, so the
 * two have to change together.
 */
#include "ui/kit/controls/VXImageButton.h"

#include "ui/kit/controls/VXImageView.h"
#include "ui/kit/style/VXColor.h"
#include "ui/kit/style/VXFont.h"
#include "util/VXStringExt.h"

#include <QLabel>

#include <cmath>

namespace {
void setLabelColor(QLabel *label, const QColor &color)
{
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, color);
    label->setPalette(p);
}
} // namespace

VXImageButton::VXImageButton(QWidget *parent) : VXTrackView(parent) {}

VXImageView *VXImageButton::imageV()
{
    if (!m_imageV)
        m_imageV = new VXImageView(this);
    return m_imageV;
}

QLabel *VXImageButton::titleLabel()
{
    if (!m_titleLabel) {
        m_titleLabel = new QLabel(this);
        m_titleLabel->setFont(VXFont::STHeitiSCLight(14));
        m_titleLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
        setLabelColor(m_titleLabel, VXColor::appStyle_030406());
    }
    return m_titleLabel;
}

void VXImageButton::setTitle(const QString &title, const QString &nImageName, const QString &eImageName,
                             const QString &hImageName)
{
    m_nImageName = nImageName;
    m_eImageName = eImageName;
    m_hImageName = hImageName;
    // An empty normal name means no icon: the view is hidden, and the title is centred over the
    // full width.
    imageV()->setVisible(!nImageName.isEmpty());
    // The icon shows at once (the account button gains one on sign-in), not at the next hover.
    imageV()->setImageName(isSelected() ? m_eImageName : m_nImageName);
    titleLabel()->setText(title);
    titleLabel()->setAlignment((nImageName.isEmpty() ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter);
    layoutParts();
}

qreal VXImageButton::getWidth()
{
    // An icon 20 wide and a title measuring 50 give 20 + 7 + 50 + 2 = 79; without the icon it is
    // 52.
    qreal w = 0;
    const VXImage n = VXImage::named(m_nImageName);
    if (!m_nImageName.isEmpty())
        w += n.size().width() + 7;
    w += VXStringExt::sizeWithMaxH(titleLabel()->text(), height(), titleLabel()->font()).width() + 2;
    return w;
}

void VXImageButton::setIsSelected(bool selected)
{
    VXTrackView::setIsSelected(selected);
    // The accessors create missing children, so neither pointer is null here even before
    // setTitle().
    imageV()->setImageName(selected ? m_eImageName : m_nImageName);
    setLabelColor(titleLabel(), selected ? VXColor::appStyle_00B5CB() : VXColor::appStyle_030406());
}

void VXImageButton::statusDidChange(unsigned status)
{
    if (isForbidEffect())
        return;
    const QString name = status == 0 ? m_eImageName : status == 2 ? m_hImageName : m_nImageName;
    imageV()->setImageName(name);
    const bool accent = status == 0 || status == 2;
    setLabelColor(titleLabel(), accent ? VXColor::appStyle_00B5CB() : VXColor::appStyle_030406());
}

void VXImageButton::resizeEvent(QResizeEvent *event)
{
    VXTrackView::resizeEvent(event);
    layoutParts();
}

void VXImageButton::layoutParts()
{
    // A resize can come before any title is set; returning keeps layout from creating children.
    if (!m_titleLabel)
        return;
    int left = 0;
    if (!m_nImageName.isEmpty()) {
        const QSize s = VXImage::named(m_nImageName).size().toSize();
        imageV()->setGeometry(0, 0, s.width(), s.height());
        left = s.width() + 7;
    }
    // With an icon 20 wide in a view 100 wide, the title starts at 27 and gets 73; a view narrower
    // than that start gives width 0, not a negative one.
    m_titleLabel->setGeometry(left, 0, qMax(0, width() - left), 22);
}
