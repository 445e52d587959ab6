/*
 * Declares a look of three colours and a button that holds one each for normal, entered and
 * pressed. The looks are optional, so set-up can tell one that was never given from one that was
 * chosen.
 */
#pragma once
// A pill-shaped text button: border and text colours follow the pointer.
#include "ui/kit/controls/VXButton.h"

#include <optional>

// Text, border and background colour of one look of a pill button.
struct VXHalfRoundColor
{
    // An invalid text colour leaves the title's colour unchanged, while an invalid border or
    // background is not painted.
    QColor textColor;
    QColor borderColor;
    QColor bgColor;
    static VXHalfRoundColor textColorBorderColorBgColor(const QColor &text, const QColor &border, const QColor &bg)
    {
        return VXHalfRoundColor{text, border, bg};
    }
};

class VXHalfRoundButton : public VXButton
{
    Q_OBJECT
public:
    explicit VXHalfRoundButton(QWidget *parent = nullptr);
    explicit VXHalfRoundButton(const QString &title, QWidget *parent = nullptr);

    void setupConfig() override;

    // An unset look reads as three invalid colours.
    VXHalfRoundColor nColor() const { return m_nColor.value_or(VXHalfRoundColor{}); }
    void setNColor(const VXHalfRoundColor &color);
    VXHalfRoundColor eColor() const { return m_eColor.value_or(VXHalfRoundColor{}); }
    void setEColor(const VXHalfRoundColor &color);
    VXHalfRoundColor hColor() const { return m_hColor.value_or(VXHalfRoundColor{}); }
    void setHColor(const VXHalfRoundColor &color);

protected:
    void statusDidChange(unsigned status) override;
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // Covers border and background only; the text colour goes through the base button.
    void applyLook(const VXHalfRoundColor &look);
    std::optional<VXHalfRoundColor> m_nColor, m_eColor, m_hColor;
};
