#pragma once
// Registers the kit's popup views and cells by class name, once; later calls do nothing. It
// lives above the kit, so the kit never includes its own cells through a registry: every entry
// point (the window, the screens' popup functions, the gallery, the tests) calls it before it
// shows anything.
void VXRegisterViewClasses();
