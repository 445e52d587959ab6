#pragma once
// An icon with a label (the account, sync and about buttons of the main window); icon and
// label colour follow the pointer.
#include "ui/kit/controls/VXTrackView.h"

class QLabel;
class VXImageView;

class VXImageButton : public VXTrackView
{
    Q_OBJECT
public:
    explicit VXImageButton(QWidget *parent = nullptr);

    void setTitle(const QString &title, const QString &nImageName, const QString &eImageName, const QString &hImageName);
    // Icon width + 7 (when there is an icon) + the title's width + 2.
    qreal getWidth();
    void setIsSelected(bool selected) override;

    VXImageView *imageV();
    QLabel *titleLabel();
    QString nImageName() const { return m_nImageName; }
    QString eImageName() const { return m_eImageName; }
    QString hImageName() const { return m_hImageName; }

protected:
    void statusDidChange(unsigned status) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutParts();
    VXImageView *m_imageV = nullptr;
    QLabel *m_titleLabel = nullptr;
    QString m_nImageName, m_eImageName, m_hImageName;
};
