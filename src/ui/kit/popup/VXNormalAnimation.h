#pragma once
// A progress-driven animation: calls its progress callback with values from 0 to 1 over the
// duration, then its completion, always in that order and on the main thread. It ends with
// its owner (a view), so a callback never outlives what it animates.
#include <QObject>

#include <functional>

class QVariantAnimation;

class VXNormalAnimation : public QObject
{
    Q_OBJECT
public:
    using ProgressBlock = std::function<void(float)>;
    using CompletionBlock = std::function<void()>;

    // Curves: 0 ease in-out, 1 ease in, 2 ease out, 3 linear (what the popups use).
    static VXNormalAnimation *animateWithDuration(double duration, int animationCurve, ProgressBlock animations,
                                                  CompletionBlock completion, QObject *owner = nullptr);

    void setCurrentProgress(float progress);
    // Stops now; the completion still runs.
    void stopAnimation();
    bool isRunning() const { return m_running; }

private:
    explicit VXNormalAnimation(QObject *owner);
    void finish();

    QVariantAnimation *m_anim = nullptr;
    ProgressBlock m_animations;
    CompletionBlock m_completion;
    bool m_running = false;
};
