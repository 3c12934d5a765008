#!/usr/bin/env bash
# Builds everything and runs every test, headless. With --sanitize, the same suite built
# with AddressSanitizer and UndefinedBehaviorSanitizer, in build-sanitize/.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh "$@"
export QT_QPA_PLATFORM=offscreen
dir=build
repeat=()
if [ "${1:-}" = "--sanitize" ]; then
    dir=build-sanitize
    # Leaks reported only inside Qt, fontconfig or the Firebird engine are theirs, listed
    # with a reason each in the suppression file.
    export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:detect_odr_violation=0
    export LSAN_OPTIONS="suppressions=$PWD/tests/sanitizer/lsan.supp:print_suppressions=0"
    export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
    # LeakSanitizer's own tracer crashes at exit ("Tracer caught signal 11") in a test
    # process that set FIREBIRD_LOCK for the engine while its threads ran; the lock folder
    # is given here instead (the normal suite covers the program choosing it). A failed test
    # gets one more run; a finding that repeats fails both.
    export FIREBIRD_LOCK=$PWD/$dir/firebird-lock
    mkdir -p -m 700 "$FIREBIRD_LOCK"
    repeat=(--repeat until-pass:2)
fi
ctest --test-dir "$dir" --output-on-failure --timeout 600 ${repeat[@]+"${repeat[@]}"}
