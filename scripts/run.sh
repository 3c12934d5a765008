#!/usr/bin/env bash
# Builds the program and starts it on the sample database beside it.
# An existing database or Config.Ini in build/ is never replaced.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
if [ ! -e build/KUVENTA20.GDB ]; then
    build/tools/makedb build/KUVENTA20.GDB
fi
if [ ! -e build/Config.Ini ]; then
    printf '[PRINCIPAL]\r\nPASSWORD=masterkey\r\n' > build/Config.Ini
fi
exec build/KUVENTA20Lite
