#!/usr/bin/python3
"""Prints the showing accessible objects of every application on the session's
accessibility bus, one per line: role, name and the centre of the object on the
screen, separated by tabs. The smoke tests find controls by what a screen reader
would announce and click them where they are drawn.

With "focus ROLE NAME" it instead gives the keyboard focus to the first showing
object of that role and name, as a screen reader user would: for controls a
scrolled list may hold out of sight, which the test then works with keys.

With "focused" it prints the role and name of the object that has the keyboard
focus."""
import sys

import pyatspi

MAX_CHILDREN = 300  # a long table is not walked row by row


def showing(node, depth=0):
    try:
        if not node.getState().contains(pyatspi.STATE_SHOWING):
            return
        yield node
        if depth < 60:
            for i in range(min(node.childCount, MAX_CHILDREN)):
                yield from showing(node.getChildAtIndex(i), depth + 1)
    except Exception:  # an object can vanish while it is walked
        return


def walk(node, depth):
    try:
        state = node.getState()
        if not state.contains(pyatspi.STATE_SHOWING):
            return
        name = node.name or ""
        role = node.getRoleName()
        if name:
            try:
                x, y, w, h = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
                print(f"{role}\t{name}\t{x + w // 2}\t{y + h // 2}".replace("\n", " "))
            except NotImplementedError:
                print(f"{role}\t{name}\t-1\t-1".replace("\n", " "))
        if depth < 60:
            for i in range(min(node.childCount, MAX_CHILDREN)):
                walk(node.getChildAtIndex(i), depth + 1)
    except Exception:  # an object can vanish while it is walked
        return


def windows():
    desktop = pyatspi.Registry.getDesktop(0)
    for index in range(desktop.childCount):
        app = desktop.getChildAtIndex(index)
        if app is not None:
            for child in range(app.childCount):
                yield app.getChildAtIndex(child)


if len(sys.argv) == 2 and sys.argv[1] == "focused":
    # A wrapper whose focus proxy has the focus counts as focused too; the
    # control itself is the deepest, so the last one met in document order. A
    # table's current cell says focused even while the table has not the focus.
    focused = None
    for window in windows():
        for node in showing(window):
            if (node.getState().contains(pyatspi.STATE_FOCUSED)
                    and node.getRoleName() != "table cell"):
                focused = node
    if focused is None:
        sys.exit(1)
    print(f"{focused.getRoleName()}\t{focused.name or ''}".replace("\n", " "))
    sys.exit(0)

if len(sys.argv) == 4 and sys.argv[1] == "focus":
    for window in windows():
        for node in showing(window):
            if node.getRoleName() == sys.argv[2] and node.name == sys.argv[3]:
                actions = node.queryAction()
                for index in range(actions.nActions):
                    if actions.getName(index) == "SetFocus" and actions.doAction(index):
                        print("focused")
                        sys.exit(0)
    sys.exit(1)

for window in windows():
    walk(window, 0)
sys.stdout.flush()
