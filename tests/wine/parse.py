#!/usr/bin/python3
"""What the Wine scenarios read from the tools' output, one subcommand each; input on
standard input unless a file is named.

  row                        isql's SET LIST output: one "NAME HEX" a line
  registered CYCLE DIRECTOR  rows: the two columns as a registration writes them in WIN1252
  spare-key                  xmodmap -pke: the first key with nothing bound
  registry                   reg query: one "NAME=VALUE" a line
  walk LOG TITLE             the stand-in core's log: the elements of the last walk of the
                             window TITLE, one a line without indentation
  focused-after LOG TITLE    the names that took the focus after the last such walk
  focus-moves                log lines: where the focus went, 'Type "name"|' each, repeats
                             once
  holds WANT                 a walk: exit 1 unless an element's line is WANT, or starts
                             with it and a blank"""

import re
import sys


def lines(path=None):
    if path is None:
        return sys.stdin.read().splitlines()
    try:
        with open(path, encoding="utf-8", errors="replace") as log:
            return log.read().splitlines()
    except OSError:
        return []


def row():
    for line in lines():
        fields = line.split()
        if len(fields) == 2:
            print(*fields)


def registered(cycle, director):
    typed = {"CICLO": cycle, "NOM_DIRECTOR": director}
    for line in lines():
        fields = line.split()
        if fields and fields[0] in typed:
            fields[1:] = [typed[fields[0]].encode("cp1252").hex().upper()]
        print(*fields)


def spare_key():
    for line in lines():
        fields = line.split()
        if len(fields) == 3 and fields[0] == "keycode" and int(fields[1]) > 8:
            print(fields[1])
            return


def registry():
    for line in lines():
        fields = line.split()
        if len(fields) >= 3:
            print(fields[0] + "=" + " ".join(fields[2:]))


def walks(path, title):
    """Each walk of the window, its elements' lines; and the lines after the last."""
    found, after, current = [], [], None
    for line in lines(path):
        if line == f'walk "{title}"':
            current = []
            found.append(current)
            after = []
            continue
        after.append(line)
        if line == "end":
            current = None
        elif current is not None:
            current.append(line.lstrip(" "))
    return found, after


def walk(path, title):
    found, _ = walks(path, title)
    if found:
        print("\n".join(found[-1]))


def focused_after(path, title):
    found, after = walks(path, title)
    if found:
        for line in after:
            if line.startswith("event focus "):
                print(re.sub(r'".*', "", re.sub(r'^event focus [A-Za-z]+ "', "", line)))


def focus_moves():
    moves = []
    for line in lines():
        if line.startswith("event focus "):
            move = re.sub(r'^event focus ([A-Za-z]+ "[^"]*").*', r"\1", line)
            if not moves or moves[-1] != move:
                moves.append(move)
    print("".join(move + "|" for move in moves))


def holds(want):
    return 0 if any(line == want or line.startswith(want + " ") for line in lines()) else 1


COMMANDS = {"row": row, "registered": registered, "spare-key": spare_key,
            "registry": registry, "walk": walk, "focused-after": focused_after,
            "focus-moves": focus_moves, "holds": holds}

if __name__ == "__main__":
    sys.exit(COMMANDS[sys.argv[1].replace("_", "-")](*sys.argv[2:]))
