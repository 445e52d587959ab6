/*
 * Connects kit controls to Qt's accessibility in both directions. For queries, the installed
 * factory wraps a widget in an interface that asks the control afresh for its role, name and
 * checked state, so no copy can go stale. For changes, the free functions send events while
 * accessibility is active; activate() presses a control on a caller's behalf.
 */
#include "ui/kit/controls/VXAccessible.h"

#include <QAbstractButton>
#include <QAccessibleWidget>
#include <QLabel>
#include <QWidget>

namespace {

class VXAccessibleWidget : public QAccessibleWidget
{
public:
    VXAccessibleWidget(QWidget *w, VXAccessibleControl *control)
        : QAccessibleWidget(w, control->vxAccessibleRole()), m_control(control)
    {
    }

    QAccessible::Role role() const override
    {
        // Asked again at each query, so a control may change its role later; NoRole falls back to
        // the role passed at construction.
        const QAccessible::Role r = m_control->vxAccessibleRole();
        return r == QAccessible::NoRole ? QAccessibleWidget::role() : r;
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name) {
            // A name set on the widget wins over the control's own text, which is how announce()
            // takes effect on a kit control.
            const QString own = widget()->accessibleName();
            return own.isEmpty() ? m_control->vxAccessibleText() : own;
        }
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        // This tests whether the optional holds a value: a held false still enters and gives a
        // checkable, unchecked item.
        if (const std::optional<bool> checked = m_control->vxAccessibleChecked()) {
            s.checkable = true;
            s.checked = *checked;
            s.selectable = true;
            s.selected = *checked;
        }
        // List items are reached with the arrow keys through their list, not with Tab.
        if (role() == QAccessible::ListItem)
            s.focusable = true;
        return s;
    }

    QStringList actionNames() const override
    {
        QStringList names = QAccessibleWidget::actionNames();
        // Prepended, so the kit's own action comes before those Qt lists.
        names.prepend(m_control->vxAccessibleChecked() ? toggleAction() : pressAction());
        return names;
    }

    void doAction(const QString &actionName) override
    {
        if (!widget()->isEnabled())
            return;
        if (actionName == pressAction() || actionName == toggleAction())
            m_control->vxAccessibleActivate();
        else
            QAccessibleWidget::doAction(actionName);
    }

private:
    VXAccessibleControl *m_control;
};

QAccessibleInterface *kitFactory(const QString &className, QObject *object)
{
    auto *w = qobject_cast<QWidget *>(object);
    // Asked once per class of the object's hierarchy: answer for the most derived only.
    if (!w || className != QLatin1String(object->metaObject()->className()))
        return nullptr;
    // VXAccessibleControl is not a QObject, so qobject_cast could not find it.
    auto *control = dynamic_cast<VXAccessibleControl *>(w);
    if (!control || control->vxAccessibleRole() == QAccessible::NoRole)
        return nullptr;
    return new VXAccessibleWidget(w, control);
}

} // namespace

namespace VXAccessible {

void install()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QAccessible::installFactory(kitFactory);
}

void notifyNameChanged(QWidget *control)
{
    if (!control || !QAccessible::isActive())
        return;
    QAccessibleEvent event(control, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
}

void notifyStateChanged(QWidget *control, bool checkedChanged)
{
    if (!control || !QAccessible::isActive())
        return;
    // The bits set here say which states changed, not their new values; a client reads those
    // through state().
    QAccessible::State changed;
    changed.checked = checkedChanged;
    changed.selected = checkedChanged;
    QAccessibleStateChangeEvent event(control, changed);
    QAccessible::updateAccessibility(&event);
}

void announce(QWidget *view, const QString &text)
{
    if (!view)
        return;
    // setAccessibleName sends the name change itself.
    view->setAccessibleName(text);
    // An empty text clears the name without raising an alert.
    if (!QAccessible::isActive() || text.isEmpty())
        return;
    QAccessibleEvent alert(view, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
}

bool activate(QWidget *control)
{
    if (!control || !control->isEnabled() || !control->isVisible())
        return false;
    // Buttons are tried first, so a button that also implements VXAccessibleControl is clicked and
    // emits its signals.
    if (auto *button = qobject_cast<QAbstractButton *>(control)) {
        button->click();
        return true;
    }
    if (auto *kit = dynamic_cast<VXAccessibleControl *>(control)) {
        kit->vxAccessibleActivate();
        return true;
    }
    return false;
}

QString labelText(const QWidget *view)
{
    if (!view)
        return {};
    // The search covers the whole subtree. isHidden() is used rather than isVisible(), so a label
    // can count while the view itself is off screen.
    const auto labels = view->findChildren<QLabel *>();
    for (const QLabel *label : labels)
        if (!label->text().isEmpty() && !label->isHidden())
            return label->text();
    return {};
}

} // namespace VXAccessible
