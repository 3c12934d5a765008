#!/usr/bin/env bash
# No Windows build can be tried here, so the Windows code paths are kept from rotting
# unseen: every program source is compiled (syntax and types only) by the mingw-w64 cross
# compiler against the Qt headers, and the resource script with the icon and manifest is
# compiled by windres. Needs a normal build in build/ first (for the window layouts and
# the icon it generates).
set -euo pipefail
cd "$(dirname "$0")/.."
if ! command -v x86_64-w64-mingw32-g++-posix >/dev/null || ! command -v x86_64-w64-mingw32-windres >/dev/null; then
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends \
        g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
fi

qt=$(dirname "$(find /usr/include -name QtCore -type d -path '*qt6*' | head -1)")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The Firebird header alone: the rest of /usr/include is the Linux C library's.
ln -s "$(find /usr/include -maxdepth 1 -name ibase.h | head -1)" "$work/ibase.h"

includes=(-I"$qt" -I"$qt/QtCore" -I"$qt/QtGui" -I"$qt/QtWidgets" -I"$work")
for dir in app data forms platform/*/; do
    includes+=(-I"$dir")
done
while IFS= read -r dir; do
    includes+=(-I"$dir")
done < <(find build -type d -path '*_autogen/include' 2>/dev/null)

failed=0
# Two at a time; -Wno-attributes quiets the dllimport notes of Qt's own headers.
if ! printf '%s\0' app/*.cpp data/*.cpp forms/*.cpp platform/*/*.cpp |
    xargs -0 -P 2 -I{} x86_64-w64-mingw32-g++-posix -std=c++20 -fsyntax-only -Wall -Wextra \
        -Wno-attributes -DUNICODE -D_UNICODE -DQT_CORE_LIB -DQT_GUI_LIB -DQT_WIDGETS_LIB \
        "${includes[@]}" {}; then
    echo "windows-check: a program source does not compile for Windows"
    failed=1
fi

sed -e "s|@ART_ICO@|$PWD/build/resources/art/KUVENTA20Lite.ico|" \
    -e "s|@RESOURCES_DIR@|$PWD/resources|" resources/KUVENTA20Lite.rc.in > "$work/KUVENTA20Lite.rc"
if ! x86_64-w64-mingw32-windres "$work/KUVENTA20Lite.rc" -O coff -o "$work/KUVENTA20Lite.res"; then
    echo "windows-check: the resource script does not compile"
    failed=1
fi
[ "$failed" -eq 0 ] && echo "windows-check: every program source and the resource script compile for Windows"
exit "$failed"
