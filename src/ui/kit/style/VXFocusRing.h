#pragma once
// The keyboard focus ring of the kit: one accent outline drawn over the window around the kit
// control that has the focus, shown only while the user works with the keyboard (a click hides
// it until the next key). Controls opt in with attach(); nothing else is needed.
#include <QPointer>
#include <QWidget>

class VXFocusRing : public QWidget
{
    Q_OBJECT
public:
    // Radius of the ring's corners for attach(): half the height (pills, round spots).
    static constexpr qreal kPill = -1;
    // The corners of the target's own layer (a VXFlippedView).
    static constexpr qreal kTargetRadius = -2;
    static constexpr int kWidth = 2;
    static constexpr int kGap = 2;

    // Gives the control the ring. target: the widget the ring goes around when it is not the
    // control itself (the rounded box a text field sits in).
    static void attach(QWidget *control, qreal radius = 4, QWidget *target = nullptr);
    static bool isAttached(const QWidget *control);

    // The ring shown now around the focused control (nullptr while none is).
    static VXFocusRing *shown();
    // Whether the last input was a key rather than a pointer press.
    static bool keyboardInUse();
    // Tests and screenshots: as after a key press.
    static void setKeyboardInUse(bool keyboard);

    QWidget *control() const { return m_control; }
    // Ring's place in window coordinates: the target's rectangle grown by the gap.
    QRect ringRect() const { return geometry(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit VXFocusRing(QWidget *window);
    static void install();
    void follow(QWidget *control);
    void place();
    void unwatch();
    QWidget *target() const;

    QPointer<QWidget> m_control;
    QList<QPointer<QWidget>> m_watched;
};
