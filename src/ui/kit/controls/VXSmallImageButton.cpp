/*
 * Shows an icon beside a text label, both created by the first setTitle call rather than the
 * constructor. Later calls reuse them and replace the text and image names, and selection picks
 * between the two stored names.
 */
#include "ui/kit/controls/VXSmallImageButton.h"

#include "ui/kit/controls/VXImageView.h"
#include "ui/kit/style/VXColor.h"
#include "ui/kit/style/VXFont.h"

#include <QLabel>

VXSmallImageButton::VXSmallImageButton(QWidget *parent) : VXTrackView(parent) {}

void VXSmallImageButton::setTitle(const QString &title, const QString &nImageName, const QString &hImageName)
{
    if (!m_imageV) {
        m_imageV = new VXImageView(this);
        m_imageV->setGeometry(0, 0, 22, 22);
        m_titleLabel = new QLabel(this);
        m_titleLabel->setFont(VXFont::STHeitiSCLight(14));
        m_titleLabel->setTextInteractionFlags(Qt::NoTextInteraction);
        // Clicks on the text pass through to the button, which handles the press.
        m_titleLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
        QPalette p = m_titleLabel->palette();
        p.setColor(QPalette::WindowText, VXColor::appStyle_030406());
        m_titleLabel->setPalette(p);
    }
    m_nImageName = nImageName;
    m_hImageName = hImageName;
    m_titleLabel->setText(title);
    m_imageV->setImageName(nImageName);
    // The text starts 9 pixels after the 22-pixel icon; a width of 100 leaves it 69, and a width
    // under 31 leaves 0, not a negative size.
    m_titleLabel->setGeometry(31, 0, qMax(0, width() - 31), 22);
}

void VXSmallImageButton::setIsSelected(bool selected)
{
    VXTrackView::setIsSelected(selected);
    if (m_imageV)
        m_imageV->setImageName(selected ? m_hImageName : m_nImageName);
}

void VXSmallImageButton::resizeEvent(QResizeEvent *event)
{
    VXTrackView::resizeEvent(event);
    if (m_titleLabel)
        m_titleLabel->setGeometry(31, 0, qMax(0, width() - 31), 22);
}
