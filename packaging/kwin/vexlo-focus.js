// Loaded into KWin by vexlo-agent while it runs: tells the agent the application of each window
// that becomes active, so that the mouse's buttons follow that application's own mapping. The
// agent writes its own bus name in place of the marker below before it loads the script.
var agent = "@VEXLO_AGENT_BUS_NAME@";

// KWin 5 hands the resource class over as bytes, KWin 6 as text.
function text(value) {
    if (value === undefined || value === null)
        return "";
    if (typeof value === "string")
        return value;
    if (value instanceof ArrayBuffer)
        return String.fromCharCode.apply(null, new Uint8Array(value));
    return String(value);
}

function report(window) {
    if (!window)
        return;
    callDBus(agent, "/io/vexlo/KWinFocus", "io.vexlo.KWinFocus", "WindowActivated",
             text(window.desktopFileName), text(window.resourceClass));
}

// Plasma 6 names it windowActivated, Plasma 5 clientActivated.
if (workspace.windowActivated)
    workspace.windowActivated.connect(report);
else
    workspace.clientActivated.connect(report);
