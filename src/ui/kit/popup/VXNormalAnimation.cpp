/*
 * Drives a progress callback from a Qt animation, or from a zero-delay timer when there is no
 * duration. Both routes, and an early stop, end in finish(), which runs the completion once and
 * schedules the object's deletion. Callers should therefore not keep a plain pointer past the
 * completion.
 */
#include "ui/kit/popup/VXNormalAnimation.h"

#include <QEasingCurve>
#include <QTimer>
#include <QVariantAnimation>

namespace {
QEasingCurve curveFor(int curve)
{
    switch (curve) {
    case 0:
        return QEasingCurve::InOutQuad;
    case 1:
        return QEasingCurve::InQuad;
    case 2:
        return QEasingCurve::OutQuad;
    default:
        return QEasingCurve::Linear;
    }
}
} // namespace

VXNormalAnimation::VXNormalAnimation(QObject *owner) : QObject(owner) {}

VXNormalAnimation *VXNormalAnimation::animateWithDuration(double duration, int animationCurve, ProgressBlock animations,
                                                          CompletionBlock completion, QObject *owner)
{
    auto *a = new VXNormalAnimation(owner);
    a->m_animations = std::move(animations);
    a->m_completion = std::move(completion);
    a->m_running = true;
    // The timer is tied to the object, so deleting the owner first cancels both callbacks. A stop
    // before the timer fires clears m_running, which turns the late calls into no-ops.
    if (duration <= 0) {
        // Nothing to animate: the last step and the completion still come, later and in order.
        QTimer::singleShot(0, a, [a] {
            a->setCurrentProgress(1.0f);
            a->finish();
        });
        return a;
    }
    a->m_anim = new QVariantAnimation(a);
    // Durations are given in seconds: 0.25 becomes 250 milliseconds.
    a->m_anim->setDuration(int(duration * 1000));
    a->m_anim->setStartValue(0.0);
    a->m_anim->setEndValue(1.0);
    a->m_anim->setEasingCurve(curveFor(animationCurve));
    connect(a->m_anim, &QVariantAnimation::valueChanged, a,
            [a](const QVariant &v) { a->setCurrentProgress(float(v.toDouble())); });
    connect(a->m_anim, &QVariantAnimation::finished, a, [a] { a->finish(); });
    a->m_anim->start();
    return a;
}

void VXNormalAnimation::setCurrentProgress(float progress)
{
    if (!m_running || !m_animations)
        return;
    const ProgressBlock block = m_animations;
    block(progress);
}

void VXNormalAnimation::stopAnimation()
{
    if (!m_running)
        return;
    if (m_anim)
        m_anim->stop();
    // Stopping early leaves the progress where it was; no final step to 1 is reported.
    finish();
}

void VXNormalAnimation::finish()
{
    if (!m_running)
        return;
    // Cleared before the completion runs, so a stopAnimation() call from inside it returns at
    // once.
    m_running = false;
    const CompletionBlock completion = m_completion;
    // Deletion is deferred, and the completion is a local copy, so it may destroy the owner
    // without freeing its own closure.
    deleteLater();
    if (completion)
        completion();
}
