#pragma once
// The application's push button: its own image, title colour and layer for the normal,
// mouse-over and pressed looks, reporting the interaction statuses (0 entered, 1 left,
// 2 pressed, 3 released). Disabled means no hover or press effects and presses ignored.
#include "ui/kit/style/VXImage.h"
#include "ui/kit/style/VXTextStyle.h"

#include <QColor>
#include <QPushButton>

#include <functional>

class VXButton : public QPushButton
{
    Q_OBJECT
public:
    using StatusBlock = std::function<void(unsigned)>;

    explicit VXButton(QWidget *parent = nullptr);
    explicit VXButton(const QString &title, QWidget *parent = nullptr);

    virtual void setupConfig();

    bool isSelected() const { return m_isSelected; }
    void setIsSelected(bool selected);
    bool isForbidEffect() const { return m_isForbidEffect; }
    void setIsForbidEffect(bool forbid) { m_isForbidEffect = forbid; }

    VXImage nImage() const { return m_nImage; }
    void setNImage(const VXImage &image);
    VXImage eImage() const { return m_eImage; }
    void setEImage(const VXImage &image) { m_eImage = image; }
    VXImage hImage() const { return m_hImage; }
    void setHImage(const VXImage &image) { m_hImage = image; }
    // The image shown now.
    VXImage currentImage() const { return m_image; }
    void setCurrentImage(const VXImage &image);

    QColor nTextColor() const { return m_nTextColor; }
    void setNTextColor(const QColor &color);
    QColor eTextColor() const { return m_eTextColor; }
    void setETextColor(const QColor &color) { m_eTextColor = color; }
    QColor hTextColor() const { return m_hTextColor; }
    void setHTextColor(const QColor &color) { m_hTextColor = color; }

    // Title in the colour, centred, Light 14; an invalid colour changes nothing.
    void setTextColor(const QColor &color);
    // The title's colour now, or the platform's button-text colour when it has none.
    QColor textColor() const;
    // Only the colour of the title changes.
    void setTitleColor(const QColor &color);
    // Title with its whole look (help links, for instance).
    void setStyledTitle(const VXStyledText &styled);
    QFont titleFont() const { return m_titleFont; }
    void setTitleFont(const QFont &font);

    void buttonStatusChanged(StatusBlock block) { m_statusChanged = std::move(block); }
    bool mouseInView() const;
    void updateTrackingAreas();
    void mouseEntered();
    void mouseExited();

    // Layer looks.
    void setLayerBackgroundColor(const QColor &color);
    QColor layerBackgroundColor() const { return m_layerBg; }
    void setLayerBorderColor(const QColor &color);
    QColor layerBorderColor() const { return m_layerBorderColor; }
    void setLayerBorderWidth(qreal width);
    void setLayerCornerRadius(qreal radius);

    QSize sizeHint() const override;

protected:
    virtual void statusDidChange(unsigned status);
    void reportStatus(unsigned status);

    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    bool m_isSelected = false;
    bool m_isForbidEffect = false;
    bool m_pressed = false;
    VXImage m_nImage, m_eImage, m_hImage, m_image;
    QColor m_nTextColor, m_eTextColor, m_hTextColor;
    QColor m_titleColor;
    QFont m_titleFont;
    Qt::Alignment m_titleAlignment = Qt::AlignCenter;
    bool m_underline = false;
    QColor m_layerBg = QColor(0, 0, 0, 0);
    QColor m_layerBorderColor = QColor(0, 0, 0, 0);
    qreal m_layerBorderWidth = 0;
    qreal m_layerRadius = 0;
    StatusBlock m_statusChanged;
};
