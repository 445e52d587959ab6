#pragma once
// The one place that picks this session's backends (X11 or not, which desktop) and registers
// them for every platform interface. The application calls it once at start, before anything
// asks for a backend; a program that never calls it has none.
void VXInstallSessionBackends();
