#pragma once
// A white pill made of a view and a label; the label turns to the accent colour under the
// pointer.
#include "ui/kit/controls/VXTrackView.h"

class QLabel;

class VXHalfRoundBtn : public VXTrackView
{
    Q_OBJECT
public:
    explicit VXHalfRoundBtn(QWidget *parent = nullptr);
    virtual void setupConfig();

    QString title() const { return m_title; }
    void setTitle(const QString &title);
    QLabel *titleLabel();

protected:
    void statusDidChange(unsigned status) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutLabel();
    QString m_title;
    QLabel *m_titleLabel = nullptr;
};
