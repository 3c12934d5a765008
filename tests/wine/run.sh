#!/usr/bin/env bash
# One scenario of the Windows build under Wine, as CTest runs it (tests/wine/CMakeLists.txt):
#
#   tests/wine/run.sh BUILD NAME [display] [home | build-prefix]
#
# runs tests/wine/NAME.sh in a folder of its own, BUILD/wine-run/NAME, with a Wine prefix of
# its own, a copy of the one the fixture wine.prefix made; with "display", an X server
# (Xvfb) and openbox of its own; with "home", a HOME of its own and a new prefix made there
# (Wine makes HOME the desktop); with "build-prefix", the build's own prefix, the suites'.
# So no scenario meets another's windows, engine or files, and they may run side by side.
set -eEuo pipefail
# A command that fails where nothing expects it says where, rather than ending the run
# without a word.
trap 'failed_with=$?; [[ $BASH_COMMAND == exit* ]] ||
    echo "$scenario: line $LINENO: \"$BASH_COMMAND\" failed with status $failed_with" >&2' ERR
dir=$(realpath "$1")
scenario=$2
shift 2
source "$(dirname "$0")/common.sh"
[ -f "$dir/dist/KUVENTA20Lite/KUVENTA20Lite.exe" ] ||
    { echo "no Windows folder: run scripts/windows-build.sh" >&2; exit 1; }
work=$dir/wine-run/$scenario
rm -rf "$work"
mkdir -p "$work/locks" "$dir/screenshots"
source_dir=$(cd "$here/../.." && pwd)
tools25=$dir/wine-firebird-2.5-tools
export WINEDEBUG=-all WINEPREFIX=$work/prefix
# Whatever is left of the prefix and the display goes, and the prefix with it.
trap 'stop_wine; end_display; [ "$WINEPREFIX" != "$work/prefix" ] || rm -rf "$WINEPREFIX"' EXIT

display=no prefix=copy
for option; do
    case $option in
        display) display=yes ;;
        home | build-prefix) prefix=$option ;;
        *) echo "run.sh: no option $option" >&2; exit 2 ;;
    esac
done
case $prefix in
    copy) cp -a "$dir/wine-template" "$WINEPREFIX" ;;
    build-prefix) WINEPREFIX=$dir/wineprefix ;;
esac
if [ "$display" = yes ]; then new_display; else unset DISPLAY; fi
if [ "$prefix" = home ]; then
    export HOME=$work/home
    mkdir -p "$HOME"
    new_prefix
fi
cd "$work"
source "$here/$scenario.sh"
exit "$failed"
