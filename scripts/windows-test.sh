#!/usr/bin/env bash
# The Windows build's checks under Wine (run scripts/windows-build.sh first): the scenarios
# of tests/wine/, each a CTest test of build-windows/ labelled "wine", with a prefix, a
# display and a folder of its own, so they run side by side:
#   suites                    every suite through CTest with Wine as the emulator
#   registration              the program from a copy of its folder, registering from the
#                             keyboard, the row read back on Linux byte for byte
#   another-firebird-program  the same beside another program on the engine, attached
#                             before ours and after it
#   look-alike-folder         from "Escuela Año Ω" beside "Escuela Año O", which stays as it was
#   older-file                a school's older file (Firebird 2.5's structure 11)
#   broken-database           the box, and the cause in the failure log beside it
#   clean-starts              five starts leave the lock folder and firebird.log as one did
#   windows-made-database     a database the Windows engine made opens on Linux
#   screen-reader             what a screen reader gets, through a stand-in for UI Automation
#   session-end               the end of a Windows session reaches the program's ending
#   set-up                    the silent set-up: installed, updated, uninstalled, her data kept
#   another-programs-folder   the set-up aimed at another program's folder
#
#   scripts/windows-test.sh [CTEST_OPTION...]   e.g. -R registration: that one alone
#
# KUVENTA_WINE_JOBS: how many run at once (4).
set -euo pipefail
cd "$(dirname "$0")/.."
dir=build-windows
[ -f "$dir/dist/KUVENTA20Lite/KUVENTA20Lite.exe" ] ||
    { echo "no Windows folder: run scripts/windows-build.sh" >&2; exit 1; }
ctest --test-dir "$dir" -L wine --output-on-failure --no-tests=error \
    -j "${KUVENTA_WINE_JOBS:-4}" "$@"
