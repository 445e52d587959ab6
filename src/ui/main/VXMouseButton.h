#pragma once
// A clickable spot on one button of the mouse picture: a ring that is filled while the
// button's settings popup is open. One press is one click, however quickly they follow.
#include <QAbstractButton>

class VXMouseButton : public QAbstractButton
{
    Q_OBJECT
public:
    explicit VXMouseButton(QWidget *parent = nullptr);

    bool isSelected() const { return m_isSelected; }
    void setIsSelected(bool selected);
    // "btn_focus_hl" when selected, "btn_focus" otherwise.
    QString imageName() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool m_isSelected = false;
};
