#pragma once
// The base URL of the web service (ending in "/v1"). Sources, first usable one wins:
//   1. the launch option "--service-url URL" (or "--service-url=URL"), see configure();
//   2. the environment variable VEXLO_SERVICE_URL;
//   3. the setting "serviceURL" of the application's QSettings;
//   4. the built-in default (VX_SERVICE_URL).
// Only absolute http and https addresses with a host are accepted; an address that is not
// is reported once on standard error and the next source is used.
#include <QString>
#include <QStringList>

namespace VXServiceURL {

inline constexpr const char *kSettingsKey = "serviceURL";
inline constexpr const char *kEnvironmentVariable = "VEXLO_SERVICE_URL";
inline constexpr const char *kLaunchOption = "--service-url";

// Reads the launch option from the arguments. Returns false with a message when the option
// is given without a value or with an address that is not accepted (it is then ignored).
bool configure(const QStringList &arguments, QString *error = nullptr);
// The base URL in force, without a trailing "/".
QString baseURL();
// Whether an address can serve as base URL; *normalized receives it without trailing "/".
bool accept(const QString &address, QString *normalized = nullptr);
QString defaultURL();
// Forgets the launch option (tests only).
void resetForTesting();

} // namespace VXServiceURL
