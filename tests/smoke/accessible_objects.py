#!/usr/bin/python3
"""Prints the showing accessible objects of every application on the session's
accessibility bus, one per line: role, name and the centre of the object on the
screen, separated by tabs. The smoke tests find controls by what a screen reader
would announce and click them where they are drawn."""
import sys

import pyatspi

MAX_CHILDREN = 300  # a long table is not walked row by row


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


desktop = pyatspi.Registry.getDesktop(0)
for index in range(desktop.childCount):
    app = desktop.getChildAtIndex(index)
    if app is None:
        continue
    for child in range(app.childCount):
        walk(app.getChildAtIndex(child), 0)
sys.stdout.flush()
