#pragma once
// What the window, the agent and the command line all do first, the same way: answer
// --version without starting the toolkit, take the application's names (so that all three read
// one settings file) and turn on the diagnostics the user asked for. Nothing is printed unless
// asked for.
#include <QStringList>

namespace VXProgramStart {

// True when an argument is "--version"; the version line ("<program> <version>") is then printed.
bool printVersion(int argc, char *argv[], const char *program);

// The organisation and application names and the version; needs the application object.
void setApplicationNames();

// Diagnostics from VEXLO_LOG or --log SPEC. A SPEC that cannot be read is said on standard
// error ("<program>: …") and turns nothing on; returns false then. The console line of every
// mapping lookup comes with the Store category.
bool configureDiagnostics(const QStringList &arguments, const char *program);

} // namespace VXProgramStart
