/*
 * Carries the settings by value from the caller to the popup's overlay, which reads the type to
 * choose the effect and the durations to time it. Durations are in seconds.
 */
#pragma once
// How a popup appears and disappears: 0 none, 1 fade, 2 side-left, 3 fall-down.
class VXPopUpAnimation
{
public:
    VXPopUpAnimation() = default;
    // Any other combination.
    static VXPopUpAnimation beginDuration(double beginDuration, double endDuration, int animType);

    // The popup appears at once but still fades out over 0.25 seconds, because closing treats type
    // 0 like a fade.
    static VXPopUpAnimation none() { return beginDuration(0, 0.25, 0); }
    static VXPopUpAnimation fade() { return beginDuration(0.25, 0.25, 1); }
    static VXPopUpAnimation sideLeft() { return beginDuration(0.35, 0.35, 2); }
    static VXPopUpAnimation fallDown() { return beginDuration(0.2, 0.2, 3); }

    double beginDuration() const { return m_beginDuration; }
    double endDuration() const { return m_endDuration; }
    int animType() const { return m_animType; }

private:
    // The defaults match none().
    double m_beginDuration = 0;
    double m_endDuration = 0.25;
    int m_animType = 0;
};
