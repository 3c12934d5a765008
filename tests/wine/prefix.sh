#!/usr/bin/env bash
# The fixture of the Wine scenarios (wine.prefix): what they need installed, Firebird 2.5's
# tools, and the prefix each copies, made once; the suites' prefix, BUILD/wineprefix, from
# it.
#
#   tests/wine/prefix.sh BUILD
set -euo pipefail
dir=$(realpath "$1")
source "$(dirname "$0")/common.sh"
"$here/../../scripts/install-deps.sh" wine wine64 xvfb openbox xdotool xclip x11-xserver-utils \
    imagemagick firebird3.0-utils python3
# Firebird 2.5's tools for the older files, found here once: the script may have to make
# them, which scenarios side by side must not do at once.
firebird25=$("$here/../../scripts/firebird-2.5.sh" ${KUVENTA_FIREBIRD25_ARCHIVE:+"$KUVENTA_FIREBIRD25_ARCHIVE"})
ln -sfn "$firebird25/tools" "$dir/wine-firebird-2.5-tools"
export WINEDEBUG=-all
if [ ! -d "$dir/wine-template" ]; then
    export WINEPREFIX=$dir/wine-template.new
    rm -rf "$WINEPREFIX"
    new_prefix
    mv "$WINEPREFIX" "$dir/wine-template"
fi
[ -d "$dir/wineprefix" ] || cp -a "$dir/wine-template" "$dir/wineprefix"
