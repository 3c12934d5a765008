#!/usr/bin/env bash
# Builds the portable folder build/dist/KUVENTA20Lite/ and its archive
# build/dist/KUVENTA20Lite.tar.gz: the program with everything it needs beyond the base
# system, a sample database and Config.Ini beside it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
rm -rf build/dist/KUVENTA20Lite build/dist/KUVENTA20Lite.tar.gz
cmake --install build --strip --prefix build/dist/KUVENTA20Lite > /dev/null
(cd build && cpack --config CPackConfig.cmake > /dev/null)
echo "build/dist/KUVENTA20Lite/ ($(du -sh build/dist/KUVENTA20Lite | cut -f1))"
echo "build/dist/KUVENTA20Lite.tar.gz ($(du -sh build/dist/KUVENTA20Lite.tar.gz | cut -f1))"
