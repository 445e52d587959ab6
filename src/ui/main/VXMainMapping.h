#pragma once
// What the main screen reads from and writes to the all-applications mapping.
#include <QString>
#include <QStringList>

namespace VXMainMapping {

// The usage numbers of the five indicators, in the order they are filled: middle wheel,
// middle button, lower side button, upper side button, side wheel.
const QList<quint16> &indicatorUsages();
// The function name of each of those controls (an entry without a known key gives "").
QStringList indicatorNames();
// Deletes every mapping record; the next read recreates the all-applications mapping with its
// defaults.
void restoreDefaults();

} // namespace VXMainMapping
