#pragma once
// The text fields of the forms. VXTextField reports getting the focus (tfFirstR) and every
// change (tfChange); VXSecureTextField (password entry) and VXPopUpTF report every change
// (tftextDidChange). None has a frame; the kit's focus ring goes around the box they sit in.
#include <QLineEdit>

#include <functional>

class VXTextField : public QLineEdit
{
    Q_OBJECT
public:
    explicit VXTextField(QWidget *parent = nullptr);
    std::function<void()> tfFirstR;
    std::function<void()> tfChange;

protected:
    void focusInEvent(QFocusEvent *event) override;
};

class VXSecureTextField : public QLineEdit
{
    Q_OBJECT
public:
    explicit VXSecureTextField(QWidget *parent = nullptr);
    virtual void setupConfig();
    std::function<void()> tftextDidChange;
};

class VXPopUpTF : public QLineEdit
{
    Q_OBJECT
public:
    explicit VXPopUpTF(QWidget *parent = nullptr);
    std::function<void()> tftextDidChange;
};
