#pragma once
// The back or close arrow of the popups.
#include "ui/kit/controls/VXTrackView.h"

class VXImageView;

class VXLogoButton : public VXTrackView
{
    Q_OBJECT
public:
    explicit VXLogoButton(QWidget *parent = nullptr);
    virtual void setupConfig();
    VXImageView *logoImageV() const { return m_logoImageV; }
    // "Close" unless the popup names it otherwise (setAccessibleName).
    QString vxAccessibleText() const override;

protected:
    void statusDidChange(unsigned status) override;

private:
    VXImageView *m_logoImageV = nullptr;
};
