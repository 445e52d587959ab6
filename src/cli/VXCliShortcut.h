#pragma once
// Reads a shortcut typed on the command line ("ctrl+shift+t", or "CONTROL+SHIFT+T" as `show`
// prints it) into the flags and key code the recorder would have stored for the same keys.
#include <QString>

bool VXCliParseShortcut(const QString &text, quint64 *flags, quint16 *keyCode, QString *problem);
