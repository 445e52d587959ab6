#pragma once
// An on/off switch drawn in the window's colours: a pill with a knob, coloured when on. A
// click asks for the other state (clicked(bool wanted)); the owner decides and sets it.
#include <QAbstractButton>

class VXToggleSwitch : public QAbstractButton
{
    Q_OBJECT
public:
    static constexpr QSize kSize{36, 20};
    explicit VXToggleSwitch(QWidget *parent = nullptr);
    QSize sizeHint() const override { return kSize; }

protected:
    void paintEvent(QPaintEvent *event) override;
    // The state changes only when the owner says so.
    void nextCheckState() override {}
};
