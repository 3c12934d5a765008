#!/usr/bin/env python3
"""Writes the date and time formats of every locale this machine has, one line each:
locale, D_FMT, T_FMT, AM_STR, PM_STR, as UTF-8 text separated by tabs.

The tests read the formats from the file this writes (tests/data/glibc-time-formats.tsv),
so that they cover every locale glibc ships without generating them. To refresh it, on a
machine with Debian's locales-all:  tools/glibc_time_formats.py > tests/data/glibc-time-formats.tsv
"""
import locale
import subprocess
import sys

names = subprocess.run(["locale", "-a"], capture_output=True, text=True,
                       check=True).stdout.split()
out = sys.stdout
out.buffer.write(b"# locale\tD_FMT\tT_FMT\tAM_STR\tPM_STR\n")
for name in sorted(names):
    try:
        locale.setlocale(locale.LC_ALL, name)
        row = [name] + [locale.nl_langinfo(item) for item in
                        (locale.D_FMT, locale.T_FMT, locale.AM_STR, locale.PM_STR)]
    except (locale.Error, UnicodeDecodeError) as e:
        print(f"{name}: {e}", file=sys.stderr)
        continue
    if any("\t" in f or "\n" in f for f in row):
        print(f"{name}: a tab or line break in a format", file=sys.stderr)
        continue
    out.buffer.write(("\t".join(row) + "\n").encode("utf-8"))
    out.flush()
