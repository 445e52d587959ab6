#pragma once
// One indicator beside the mouse picture: a thin line from the control, a dot at its end and
// the name of the function assigned to the control. It fades in when a control gets a
// function and out when it has none; a change between two functions only replaces the text.
#include <QPointer>
#include <QWidget>

class QLabel;
class VXFlippedView;
class VXImageView;
class VXNormalAnimation;

class VXIndicateView : public QWidget
{
    Q_OBJECT
public:
    explicit VXIndicateView(QWidget *parent = nullptr);

    // direction non-zero: the line starts at the view's left edge and runs right; 0: it starts
    // at the right edge and runs left. Makes the view transparent.
    void setLineLength(double length, int direction);
    void setActionName(const QString &name);
    void setIsSelect(bool select);

    bool isSelect() const { return m_isSelect; }
    QString actionName() const { return m_actionName; }
    double lineLength() const { return m_lineLength; }
    int direction() const { return m_direction; }
    // The view's opacity (0 transparent).
    qreal alpha() const;
    bool isAnimating() const;

    VXFlippedView *indicateLine();
    VXImageView *pointView();
    QLabel *actionNameLabel();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutParts();
    void fadeTo(qreal target);
    void setAlpha(qreal alpha);

    bool m_isSelect = false;
    QString m_actionName;
    double m_lineLength = 0;
    int m_direction = 0;
    VXFlippedView *m_indicateLine = nullptr;
    VXImageView *m_pointView = nullptr;
    QLabel *m_actionNameLabel = nullptr;
    QPointer<VXNormalAnimation> m_fade;
};
