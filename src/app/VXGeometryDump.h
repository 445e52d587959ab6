#pragma once
// For tests that drive the real program from outside: with VEXLO_DUMP_GEOMETRY naming a file,
// the program keeps that file up to date with every visible widget that has a name or a text
// (its class, names of its named ancestors, global rectangle, text, enabled state), so a test
// can press at the controls' real positions and read what the screen shows.
class QObject;

namespace VXGeometryDump {
// Does nothing unless the variable is set. parent owns the refresh timer.
void install(QObject *parent);
}
