#pragma once
// The functions a control can be given: the button functions in the order the settings list
// shows them, and the wheel functions with the direction sub-keys stored beside them. Shared by
// the settings popups and the command line.
#include <QList>
#include <QString>

#include <optional>

namespace VXFunctionOptions {

// The functions a button can be given, in list order.
const QList<QString> &buttonActionKeys();

struct WheelOption {
    QString actionKey;
    QString upActionKey;
    QString downActionKey;
};
// The functions a wheel can be given, in list order, with the keys the dispatcher uses for
// each direction.
const QList<WheelOption> &wheelOptions();
// The row of a wheel function; none for a key that is not offered.
std::optional<WheelOption> wheelOption(const QString &actionKey);

} // namespace VXFunctionOptions
