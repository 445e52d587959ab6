/*
 * Keeps both icon names so that a selection change can swap the picture without the caller naming
 * it again.
 */
#pragma once
// A 22-point icon with a label; shows its second icon while selected.
#include "ui/kit/controls/VXTrackView.h"

class QLabel;
class VXImageView;

class VXSmallImageButton : public VXTrackView
{
    Q_OBJECT
public:
    explicit VXSmallImageButton(QWidget *parent = nullptr);

    void setTitle(const QString &title, const QString &nImageName, const QString &hImageName);
    void setIsSelected(bool selected) override;

    // Null until setTitle has run, as is titleLabel().
    VXImageView *imageV() const { return m_imageV; }
    QLabel *titleLabel() const { return m_titleLabel; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // Created together with the label as children of this widget, which therefore deletes them.
    VXImageView *m_imageV = nullptr;
    QLabel *m_titleLabel = nullptr;
    QString m_nImageName, m_hImageName;
};
