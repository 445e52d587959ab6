#pragma once
// The controls the main screen shows, and the name it shows for an entry.
#include <QList>
#include <QString>

#include <memory>

class VXMouseKeyModel;

namespace VXMainMapping {

// The usage numbers of the five indicators, in the order they are filled: middle wheel,
// middle button, lower side button, upper side button, side wheel.
const QList<quint16> &indicatorUsages();
// The function name of an entry ("" without an entry or for a key without a text).
QString indicatorName(const std::shared_ptr<VXMouseKeyModel> &entry);

} // namespace VXMainMapping
