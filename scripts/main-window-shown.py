#!/usr/bin/python3
"""Waits until a running KUVENTA20Lite shows its main window with the school's name, read
through the accessibility tree as a screen reader would; exits 1 if it does not within
the deadline or if an error box shows instead.

Usage: main-window-shown.py SCHOOL [SECONDS]"""

import sys
import time

import pyatspi

TITLE = "[KUVENTA-20]_Ternuvial"


def names(node, depth=0):
    """Every name in the tree below node, with its role."""
    if node is None or depth > 40:
        return
    try:
        yield node.getRoleName(), node.name or ""
        for i in range(node.childCount):
            yield from names(node.getChildAtIndex(i), depth + 1)
    except Exception:  # a window closing while it is read
        return


def main():
    school = sys.argv[1]
    deadline = time.monotonic() + float(sys.argv[2] if len(sys.argv) > 2 else 60)
    seen = []
    while time.monotonic() < deadline:
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            if app is None or app.name != "KUVENTA20Lite":
                continue
            seen = list(names(app))
            if any(role in ("dialog", "alert") and name == "Error" for role, name in seen):
                print("an error box shows instead of the main window", file=sys.stderr)
                return 1
            has_frame = any(role == "frame" and name.startswith(TITLE) for role, name in seen)
            if has_frame and any(name == school for _, name in seen):
                print(f"main window shown with the school's name: {school}")
                return 0
        time.sleep(0.2)
    print("the main window with the school's name did not show; seen:", seen, file=sys.stderr)
    return 1


if __name__ == "__main__":
    sys.exit(main())
