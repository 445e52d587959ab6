#pragma once
// The "+" button that opens a file or folder panel.
#include "ui/kit/controls/VXButton.h"

class VXOpenButton : public VXButton
{
    Q_OBJECT
public:
    explicit VXOpenButton(QWidget *parent = nullptr);
    void setupConfig() override;
};
