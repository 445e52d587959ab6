#pragma once
// What the two settings popups offer: the button functions in list order, and the wheel
// functions with the direction sub-keys stored beside them.
#include <QList>
#include <QPointF>
#include <QString>

#include <optional>

namespace VXSettingOptions {

// The functions a button can be given, in the order of the popup's list.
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

// Where the button popup stands for a button type, collapsed and widened alike: (x, 150),
// with x from a fixed table and 0 for a type outside it.
QPointF buttonPopUpPoint(quint16 mouseType);
// Where the wheel popup stands: beside the middle wheel, else beside the side wheel.
QPointF wheelPopUpPoint(quint16 mouseType);

} // namespace VXSettingOptions
