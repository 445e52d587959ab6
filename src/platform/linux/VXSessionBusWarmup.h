#pragma once
// Connects to the session bus on a worker thread while the window is being built, so the main
// thread's first bus call (the credential store, the toolkit's accessibility) finds the
// connection made instead of waiting for it. Needs the application object.
namespace VXSessionBusWarmup {
void start();
}
