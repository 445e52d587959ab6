#pragma once
// How the agent performs a report: with the frontmost application's own record when the store
// has one, else with the all-applications record. The database is looked at first, so a
// change another process just made is used for this very report.
#include <QString>

class VXMouseKey;

namespace VXAgentDispatch {

// The name of the record in force while the application "frontmost" is active ("" or
// "kAppNameAllKey" when the session does not tell).
QString recordNameFor(const QString &frontmost);

// Performs the control's report (type and event set) with the record in force.
void perform(VXMouseKey &key, const QString &frontmost);

} // namespace VXAgentDispatch
