#pragma once
// Ends the application's event loop (QCoreApplication::quit) on SIGTERM, SIGINT and SIGHUP, so
// that a program stopped by the session or by systemd leaves cleanly: what it set up in the
// desktop (the agent's KWin script) is taken down on the way out.
class QObject;

void VXQuitOnTerminationSignals(QObject *parent);
