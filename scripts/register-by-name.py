#!/usr/bin/python3
"""Registers in a running KUVENTA20Lite through the accessibility tree only, by the names a
screen reader says: presses "Mis Datos GENERALES", opens the grades' list (whose focus must
end on its current item, as a screen reader then says it) and picks a neighbouring grade with the
arrow keys and Return (the grade then shows it, and no change of its text tells it twice), types a cycle and a director into the fields named "Ciclo escolar" and
"Nombre del DIRECTOR", presses "REGISTRAR los datos" and reads the box that answers, then presses its "OK". Then opens "Registro de ALUMNOS", whose
grid a screen reader walks. Prints the box's text; exits 1 unless it says "El registro de datos fue
EXITOSO".

Usage: register-by-name.py CYCLE DIRECTOR [SECONDS]"""

import sys
import time

import pyatspi
from gi.repository import GLib

SUCCESS = "El registro de datos fue EXITOSO"


def nodes(node, depth=0):
    """Every node below node, node first."""
    if node is None or depth > 40:
        return
    try:
        yield node
        for i in range(node.childCount):
            yield from nodes(node.getChildAtIndex(i), depth + 1)
    except Exception:  # a window closing while it is read
        return


def program():
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == "KUVENTA20Lite":
            return app
    return None


def find(deadline, role, name, within=None):
    """The first showing node of that role (any, for None) and name, waited for until the
    deadline."""
    while time.monotonic() < deadline:
        for node in nodes(within or program()):
            try:
                if (role in (None, node.getRoleName()) and node.name == name
                        and node.getState().contains(pyatspi.STATE_SHOWING)):
                    return node
            except Exception:
                continue
        time.sleep(0.2)
    raise LookupError(f'no {role} "{name}"')


def press(button):
    action = button.queryAction()
    for i in range(action.nActions):
        if action.getName(i) in ("press", "Press", "click"):
            action.doAction(i)
            return
    action.doAction(0)


FOCUS = []  # (role, name) of each object that took the focus, in order
TEXT_CHANGES = []  # (name, kind, text) of each change of an accessible text, in order


def on_focus(event):
    try:
        FOCUS.append((event.source.getRoleName(), event.source.name))
    except Exception:  # gone already
        pass


def on_text_changed(event):
    try:
        TEXT_CHANGES.append((event.source.name, event.type.minor, event.any_data))
    except Exception:  # gone already
        pass


def listen(seconds):
    """Lets the focus events of the next seconds arrive."""
    end = time.monotonic() + seconds
    context = GLib.MainContext.default()
    while time.monotonic() < end:
        while context.iteration(False):
            pass
        time.sleep(0.05)


def main():
    cycle, director = sys.argv[1], sys.argv[2]
    deadline = time.monotonic() + float(sys.argv[3] if len(sys.argv) > 3 else 60)
    # Registered first: the program sends events only once it knows someone listens.
    pyatspi.Registry.registerEventListener(on_focus, "focus:")
    pyatspi.Registry.registerEventListener(on_text_changed, "object:text-changed")
    listen(1)
    try:
        press(find(deadline, "push button", "Mis Datos GENERALES"))
        # The grade's list, read and opened as a client would.
        grade = find(deadline, "combo box", "Grado")
        items = grade.getChildAtIndex(0)
        if items.getRoleName() != "list" or items.childCount < 6:
            raise LookupError(f"the grades' list: {items.getRoleName()}, {items.childCount} items")
        print("the grades:", ", ".join(items.getChildAtIndex(i).name for i in range(items.childCount)))
        shown = grade.getChildAtIndex(1).queryText()
        current = shown.getText(0, shown.characterCount)
        action = grade.queryAction()
        names = [action.getName(i) for i in range(action.nActions)]
        FOCUS.clear()
        action.doAction(names.index("showMenu") if "showMenu" in names else 0)
        while not items.getState().contains(pyatspi.STATE_SHOWING):
            if time.monotonic() > deadline:
                raise LookupError("the grades' list did not open")
            time.sleep(0.1)
        listen(1)
        print("the focus as the grades' list opened:", FOCUS)
        if not FOCUS or FOCUS[-1] != ("list item", current):
            raise LookupError(f'the grades\' list opened without ending on its item "{current}"')
        # A neighbouring grade, picked from the keyboard: shown, and told at most once.
        at = next(i for i in range(items.childCount) if items.getChildAtIndex(i).name == current)
        down = at + 1 < items.childCount
        following = items.getChildAtIndex(at + 1 if down else at - 1).name
        pyatspi.Registry.generateKeyboardEvent(0xFF54 if down else 0xFF52, None, pyatspi.KEY_SYM)
        listen(0.5)
        TEXT_CHANGES.clear()
        pyatspi.Registry.generateKeyboardEvent(0xFF0D, None, pyatspi.KEY_SYM)  # Return
        listen(1)
        inserted = [text for name, kind, text in TEXT_CHANGES if name == "Grado" and kind == "insert"]
        now = shown.getText(0, shown.characterCount)
        print(f'the grade after picking "{following}": "{now}", its text changes: {TEXT_CHANGES}')
        if now != following or len(inserted) > 1 or any(text != following for text in inserted):
            raise LookupError(f'picking "{following}" showed "{now}" and told {inserted}')
        find(deadline, "text", "Ciclo escolar").queryEditableText().setTextContents(cycle)
        find(deadline, "text", "Nombre del DIRECTOR").queryEditableText().setTextContents(director)
        press(find(deadline, "push button", "REGISTRAR los datos"))
        said = None
        while said is None and time.monotonic() < deadline:
            for node in nodes(program()):
                try:
                    if node.getRoleName() in ("dialog", "alert") and node.name in (
                            "Information", "Error", "Warning"):
                        texts = [n.name for n in nodes(node) if n.getRoleName() == "label"]
                        said = node.name + ": " + " / ".join(t for t in texts if t)
                        press(find(deadline, "push button", "OK", node))
                        break
                except Exception:
                    continue
            time.sleep(0.2)
        print("the registration's box:", said)
        if said is None or SUCCESS not in said:
            return 1
        # The student window, and its grid read as a screen reader reads it.
        press(find(deadline, "push button", "Registro de ALUMNOS"))
        window = find(deadline, None, "[KUVENTA-20]_Ternuvial - Registro de ALUMNOS")
        grid = next(n for n in nodes(window) if n.getRoleName() == "table")
        # Into the grid from the keyboard, as a person moves: Tab until it has the focus.
        for _ in range(12):
            if grid.getState().contains(pyatspi.STATE_FOCUSED):
                break
            pyatspi.Registry.generateKeyboardEvent(0xFF09, None, pyatspi.KEY_SYM)
            time.sleep(0.3)
        print("the student grid:", grid.childCount, "cells,",
              "focused" if grid.getState().contains(pyatspi.STATE_FOCUSED) else "not focused")
        return 0
    except LookupError as missing:
        print(missing, file=sys.stderr)
        return 1


if __name__ == "__main__":
    sys.exit(main())
