#!/usr/bin/env bash
# Configures and builds everything into build/, or, with --sanitize, into build-sanitize/
# with AddressSanitizer and UndefinedBehaviorSanitizer. The Firebird 2.5 engine for older
# files comes from scripts/firebird-2.5.sh (built once from its source, then kept; from
# $KUVENTA_FIREBIRD25_ARCHIVE instead when that names a ready archive of the same build).
set -euo pipefail
cd "$(dirname "$0")/.."
dir=build
options=()
if [ "${1:-}" = "--sanitize" ]; then
    dir=build-sanitize
    options=(-DKUVENTA_SANITIZE=ON)
fi
firebird25=$(scripts/firebird-2.5.sh ${KUVENTA_FIREBIRD25_ARCHIVE:+"$KUVENTA_FIREBIRD25_ARCHIVE"})
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DKUVENTA_FIREBIRD25="$firebird25/engine" "${options[@]}"
cmake --build "$dir" --parallel
