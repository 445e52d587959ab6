/*
 * Draws a focus ring around the focused control while the keyboard is in use. An application-wide
 * event filter tracks key and mouse presses, and together with focus changes it leads to
 * setKeyboardInUse, which hides the single shared ring or moves it to the focused control. The
 * ring is a child of that control's window and filters the events of the control and its ancestors
 * to keep its place. Controls opt in through attach, which stores the settings as dynamic
 * properties on them.
 */
#include "ui/kit/style/VXFocusRing.h"

#include "ui/kit/controls/VXAccessible.h"
#include "ui/kit/controls/VXFlippedView.h"
#include "ui/kit/style/VXColor.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

namespace {
const char *const kAttached = "vxFocusRing";
const char *const kRadius = "vxFocusRingRadius";
const char *const kTarget = "vxFocusRingTarget";

bool g_keyboard = false;
// A QPointer because the ring belongs to a window and is deleted with it.
QPointer<VXFocusRing> g_ring;

// Follows the focus and the kind of input for the whole application.
class RingWatcher : public QObject
{
public:
    bool eventFilter(QObject *, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
            if (!g_keyboard) {
                g_keyboard = true;
                // The filter sees the key before its receiver does, so the update is queued until
                // the key has been handled and may have moved the focus. The flag is set at once,
                // so a focus change caused by this key already counts as keyboard use, and later
                // keys queue nothing more.
                QMetaObject::invokeMethod(this, [] { VXFocusRing::setKeyboardInUse(true); }, Qt::QueuedConnection);
            }
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            if (g_keyboard)
                VXFocusRing::setKeyboardInUse(false);
            break;
        default:
            break;
        }
        // Events are only observed; returning true would swallow input for the whole application.
        return false;
    }
};
} // namespace

void VXFocusRing::install()
{
    static QPointer<QObject> watcher;
    auto *app = qobject_cast<QApplication *>(QCoreApplication::instance());
    // Repeated calls, one per attach, stop here. The watcher is a child of the application, so the
    // pointer turns null with it and a new application can install again.
    if (watcher || !app)
        return;
    watcher = new RingWatcher;
    watcher->setParent(app);
    app->installEventFilter(watcher);
    QObject::connect(app, &QApplication::focusChanged, watcher, [](QWidget *, QWidget *now) {
        // Read once the focus change is complete (a popup moves it on in the same turn).
        Q_UNUSED(now);
        VXFocusRing::setKeyboardInUse(g_keyboard);
    });
    VXAccessible::install();
}

void VXFocusRing::attach(QWidget *control, qreal radius, QWidget *target)
{
    if (!control)
        return;
    install();
    control->setProperty(kAttached, true);
    control->setProperty(kRadius, radius);
    // Stored as QObject*, the type target() reads back. Without a target the property is left
    // untouched, and the ring goes around the control itself.
    if (target)
        control->setProperty(kTarget, QVariant::fromValue(static_cast<QObject *>(target)));
}

bool VXFocusRing::isAttached(const QWidget *control)
{
    return control && control->property(kAttached).toBool();
}

VXFocusRing *VXFocusRing::shown()
{
    return g_ring && g_ring->isVisible() && g_ring->m_control ? g_ring.data() : nullptr;
}

bool VXFocusRing::keyboardInUse()
{
    return g_keyboard;
}

void VXFocusRing::setKeyboardInUse(bool keyboard)
{
    g_keyboard = keyboard;
    QWidget *focus = QApplication::focusWidget();
    // isAttached is false for null, so the visibility test is reached only with a real focus
    // widget.
    const bool wanted = keyboard && isAttached(focus) && focus->isVisible();
    if (!wanted) {
        if (g_ring) {
            g_ring->unwatch();
            g_ring->hide();
        }
        return;
    }
    QWidget *window = focus->window();
    // A widget can only draw inside its own window, so focus in another window needs a new ring
    // there.
    if (!g_ring || g_ring->parentWidget() != window) {
        delete g_ring.data();
        g_ring = new VXFocusRing(window);
    }
    g_ring->follow(focus);
}

VXFocusRing::VXFocusRing(QWidget *window) : QWidget(window)
{
    setObjectName(QStringLiteral("vxFocusRing"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    hide();
}

QWidget *VXFocusRing::target() const
{
    if (!m_control)
        return nullptr;
    if (auto *t = qobject_cast<QWidget *>(m_control->property(kTarget).value<QObject *>()))
        return t;
    return m_control;
}

void VXFocusRing::follow(QWidget *control)
{
    if (m_control != control) {
        unwatch();
        // Set before the loop because target() reads m_control, and after unwatch(), which clears
        // it.
        m_control = control;
        // Moves of the control or of anything holding it (a popup sliding in, a list
        // scrolling) move the ring.
        for (QWidget *w = target(); w && w != parentWidget(); w = w->parentWidget()) {
            w->installEventFilter(this);
            m_watched.append(w);
        }
        // The control may lie outside the target's parent chain, so it gets its own filter;
        // unwatch() removes that one separately.
        if (control != target())
            control->installEventFilter(this);
    }
    place();
}

void VXFocusRing::unwatch()
{
    for (const QPointer<QWidget> &w : std::as_const(m_watched))
        if (w)
            w->removeEventFilter(this);
    if (m_control)
        m_control->removeEventFilter(this);
    m_watched.clear();
    m_control = nullptr;
}

void VXFocusRing::place()
{
    QWidget *t = target();
    if (!t || !t->isVisible() || !parentWidget()) {
        hide();
        return;
    }
    const int grow = kGap + kWidth;
    QRect r(t->mapTo(parentWidget(), QPoint(0, 0)), t->size());
    // The ring widget covers the target plus gap and stroke on every side: if grow were 4, a
    // target at (100, 50) sized 80 by 20 would give (96, 46) sized 88 by 28.
    r.adjust(-grow, -grow, grow, grow);
    // Inside a scrolled list the ring stays within the list's visible part.
    for (QWidget *w = t->parentWidget(); w && w != parentWidget(); w = w->parentWidget()) {
        if (auto *area = qobject_cast<QAbstractScrollArea *>(w)) {
            const QRect view(area->viewport()->mapTo(parentWidget(), QPoint(0, 0)), area->viewport()->size());
            r = r.intersected(view);
        }
    }
    setGeometry(r);
    // Raised on each placement, as siblings such as a newly opened popup may have been stacked
    // above it.
    raise();
    show();
    update();
}

bool VXFocusRing::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
        place();
        break;
    case QEvent::Hide:
        // The ring is hidden but the filters stay installed, so a later Show event places it
        // again.
        if (watched == m_control || m_watched.contains(qobject_cast<QWidget *>(watched)))
            hide();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void VXFocusRing::paintEvent(QPaintEvent *)
{
    if (!m_control)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal half = kWidth / 2.0;
    // A pen is centred on its path, so the path is inset by half the stroke; otherwise the outer
    // half would be cut off at the widget's edge.
    const QRectF r = QRectF(rect()).adjusted(half, half, -half, -half);
    qreal radius = m_control->property(kRadius).toReal();
    // kTargetRadius is a marker, not a length: the corner radius is read from the target at paint
    // time, with 4 for targets that are not a VXFlippedView.
    if (radius == kTargetRadius) {
        auto *layer = qobject_cast<VXFlippedView *>(target());
        radius = layer ? layer->layerCornerRadius() : 4;
    }
    if (radius == kPill)
        radius = r.height() / 2.0;
    else
        radius += kGap;
    // Limits the radius to half the shorter side: a path of 88 by 28 allows at most 14.
    radius = qMin(radius, qMin(r.width(), r.height()) / 2.0);
    p.setPen(QPen(VXColor::appStyle_00B5CB(), kWidth));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(r, radius, radius);
}
