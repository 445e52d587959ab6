#!/usr/bin/python3
"""Reads the probe's window through the AT-SPI bus, as Orca sees it.

a11y_tree.py PROBE LANG: starts PROBE LANG, opens the main screen and each popup in turn and
checks that every interactive object that shows has a role, a non-empty name and can take the
focus; that a spot's name follows its function; that a toast is announced. Prints one line per
fault and exits 1 when there is any.
"""
import os
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

INTERACTIVE = {
    pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_TOGGLE_BUTTON, pyatspi.ROLE_CHECK_BOX,
    pyatspi.ROLE_RADIO_BUTTON, pyatspi.ROLE_LIST_ITEM, pyatspi.ROLE_TEXT,
    pyatspi.ROLE_PASSWORD_TEXT, pyatspi.ROLE_ENTRY, pyatspi.ROLE_COMBO_BOX, pyatspi.ROLE_LINK,
    pyatspi.ROLE_MENU_ITEM, pyatspi.ROLE_SPIN_BUTTON, pyatspi.ROLE_SLIDER,
}

probe_path, lang = sys.argv[1], sys.argv[2]
faults = []
probe = subprocess.Popen([probe_path, lang], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                         text=True, env=dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1"))


def pump(seconds):
    ctx = GLib.MainContext.default()
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        if not ctx.iteration(False):
            time.sleep(0.01)


def command(line):
    probe.stdin.write(line + "\n")
    probe.stdin.flush()
    answer = probe.stdout.readline().strip()
    if answer != "ready":
        faults.append(f"{lang}: '{line}' answered '{answer}'")


def application():
    desktop = pyatspi.Registry.getDesktop(0)
    for _ in range(100):
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and app.name == "vx_a11y_probe":
                return app
        time.sleep(0.1)
    raise SystemExit(f"{lang}: the probe never showed up on the accessibility bus")


def showing_objects(root):
    found = []

    def walk(obj, depth):
        if obj is None or depth > 60:
            return
        states = obj.getState()
        if not states.contains(pyatspi.STATE_SHOWING):
            return
        found.append(obj)
        for i in range(obj.childCount):
            walk(obj.getChildAtIndex(i), depth + 1)

    for i in range(root.childCount):
        walk(root.getChildAtIndex(i), 0)
    return found


def check_screen(app, where):
    objects = showing_objects(app)
    interactive = [o for o in objects if o.getRole() in INTERACTIVE]
    if not interactive:
        faults.append(f"{lang} {where}: no interactive object at all")
    for o in interactive:
        label = f"{o.getRoleName()} '{o.name}'"
        if not o.name.strip():
            faults.append(f"{lang} {where}: {o.getRoleName()} without a name "
                          f"(parent {o.parent.getRoleName() if o.parent else '-'} '{o.parent.name if o.parent else ''}')")
        if not o.getState().contains(pyatspi.STATE_FOCUSABLE):
            faults.append(f"{lang} {where}: {label} cannot take the focus")
    print(f"{lang} {where}: {len(objects)} objects, {len(interactive)} interactive")
    return interactive


def buttons(app):
    return [o.name for o in showing_objects(app) if o.getRole() == pyatspi.ROLE_PUSH_BUTTON]


started = probe.stdout.readline().strip()
if started != "started":
    raise SystemExit(f"{lang}: the probe did not start ({started!r})")
app = application()

screens = [("main", "main screen"), ("button 3", "middle button settings"),
           ("button 5", "upper side button settings"), ("wheel 56", "middle wheel settings"),
           ("about", "about"), ("login", "sign-in"), ("userinfo", "account page"),
           ("sync", "sync menu"), ("reset", "reset confirmation"), ("pair", "pairing"),
           ("chooser", "application list")]
for cmd, where in screens:
    command("main")
    command(cmd)
    check_screen(app, where)

# The spots are named after their control and what it does now.
command("main")
upper = "Upper side button" if lang == "en" else "侧键(上)"
folders = "Open folders" if lang == "en" else "打开文件夹"
before = [n for n in buttons(app) if n.startswith(upper)]
command("function 5 OpenFolder")
after = [n for n in buttons(app) if n.startswith(upper)]
if len(after) != 1 or folders not in after[0] or after == before:
    faults.append(f"{lang}: the upper side button's spot is {after} (before {before}), "
                  f"expected its name to say {folders}")
for control in (["Middle button", "Lower side button", "Middle scroll wheel", "Side scroll wheel"]
                if lang == "en" else ["中键", "侧键(下)", "中滚轮", "侧滚轮"]):
    if not any(n.startswith(control) for n in buttons(app)):
        faults.append(f"{lang}: no spot named after '{control}' in {buttons(app)}")

# A toast is announced: an alert that shows, named by its text.
heard = []


def on_event(event):
    try:
        src = event.source
        if src is not None and src.getRole() == pyatspi.ROLE_ALERT:
            heard.append((event.type, src.name))
    except Exception:  # objects may go while events are read
        pass


pyatspi.Registry.registerEventListener(on_event, "object:state-changed:showing",
                                       "object:property-change:accessible-name")
text = "Upload completed." if lang == "en" else "上传完成"
probe.stdin.write(f"toast {text}\n")
probe.stdin.flush()
pump(1.5)
probe.stdout.readline()
if not any(name == text for _, name in heard):
    faults.append(f"{lang}: the toast '{text}' was not announced (heard {heard})")
pyatspi.Registry.deregisterEventListener(on_event, "object:state-changed:showing",
                                         "object:property-change:accessible-name")

probe.stdin.write("quit\n")
probe.stdin.flush()
try:
    probe.wait(timeout=20)
except subprocess.TimeoutExpired:
    probe.kill()
for f in faults:
    print("FAULT", f)
sys.exit(1 if faults else 0)
