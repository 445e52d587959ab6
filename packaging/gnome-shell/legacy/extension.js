'use strict';
// Vexlo focus reporter (GNOME Shell 43 and 44): tells vexlo-agent which application is in front,
// so that the mouse's buttons follow that application's own mapping. On each change of the
// focused window it sends the session-bus signal io.vexlo.ShellFocus.FocusChanged(appId,
// windowClass) from GNOME Shell's own connection; the agent listens to nobody else. Nothing is
// polled and nothing but these two names leaves the Shell.
const { Gio, GLib, Shell } = imports.gi;

const PATH = '/io/vexlo/ShellFocus';
const INTERFACE = 'io.vexlo.ShellFocus';

class VexloFocus {
    enable() {
        this._tracker = Shell.WindowTracker.get_default();
        this._last = null;
        this._handler = global.display.connect('notify::focus-window', () => this._report());
    }

    disable() {
        if (this._handler)
            global.display.disconnect(this._handler);
        this._handler = 0;
        this._tracker = null;
        this._last = null;
    }

    _report() {
        const window = global.display.focus_window;
        if (!window)
            return;
        const app = this._tracker.get_window_app(window);
        let appId = app ? app.get_id() || '' : '';
        // A window without a desktop entry gets a made-up "window:N" id; its class says more.
        if (appId.startsWith('window:'))
            appId = '';
        if (!appId)
            appId = window.get_gtk_application_id() || '';
        const windowClass = window.get_wm_class() || '';
        const key = `${appId}\n${windowClass}`;
        if (key === this._last)
            return;
        this._last = key;
        Gio.DBus.session.emit_signal(null, PATH, INTERFACE, 'FocusChanged',
            new GLib.Variant('(ss)', [appId, windowClass]));
    }
}

function init() {
    return new VexloFocus();
}
