#pragma once
// What the kit's custom-painted controls tell assistive technology (Orca reads it through
// Qt's AT-SPI bridge): a control implements VXAccessibleControl and the kit's accessibility
// factory gives it an interface with that role, name, checked state and a default action.
// Standard Qt widgets (push buttons, line edits) keep Qt's own interfaces.
#include <QAccessible>
#include <QString>

#include <optional>

class QWidget;

class VXAccessibleControl
{
public:
    virtual ~VXAccessibleControl() = default;
    // QAccessible::NoRole keeps the widget out of the factory (Qt's plain widget interface).
    virtual QAccessible::Role vxAccessibleRole() const = 0;
    // The name read out when the widget has no accessible name of its own.
    virtual QString vxAccessibleText() const { return {}; }
    // Checkable controls (rows of a choice): whether this one is chosen.
    virtual std::optional<bool> vxAccessibleChecked() const { return std::nullopt; }
    // What a press (Enter, Space, the screen reader's action) does.
    virtual void vxAccessibleActivate() = 0;
};

namespace VXAccessible {

// Installs the kit's factory once (the focus ring does it when a control opts in).
void install();
// Tells assistive technology that the control's role, name or state changed.
void notifyNameChanged(QWidget *control);
void notifyStateChanged(QWidget *control, bool checkedChanged = true);
// Announces a message shown by the view (a toast, an error line): the view becomes an alert
// named by the text, and the alert and the name change are sent.
void announce(QWidget *view, const QString &text);
// Presses a control as Enter would: a button is clicked, a kit control activated. False when
// the control cannot be pressed now (gone, disabled, hidden).
bool activate(QWidget *control);
// The text of the first visible label inside the view (a control's title).
QString labelText(const QWidget *view);

} // namespace VXAccessible
