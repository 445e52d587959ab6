#pragma once
// The application's version, defined once by the build (the project's VERSION): the update
// check compares against it, the about popup shows it and `vexlo --version` prints it.
inline constexpr char VXAppVersion[] = VX_APP_VERSION;
