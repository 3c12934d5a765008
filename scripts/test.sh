#!/usr/bin/env bash
# Builds everything and runs every test, headless. With --sanitize, the same suite built
# with AddressSanitizer and UndefinedBehaviorSanitizer, in build-sanitize/.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "$(id -u)" -ne 0 ]; then
    echo "scripts/test.sh must run as root: tests start the program as user nobody and" \
        "mount filesystems in a namespace of their own." >&2
    exit 1
fi
scripts/install-deps.sh
scripts/build.sh "$@"
export QT_QPA_PLATFORM=offscreen
dir=build
if [ "${1:-}" = "--sanitize" ]; then
    dir=build-sanitize
    # Leaks reported only inside Qt, fontconfig or the Firebird engine are theirs, listed
    # with a reason each in the suppression file. __tls_get_addr is not intercepted:
    # LeakSanitizer's tracer crashed at exit ("Tracer caught signal 11") on its own record
    # of the dynamic TLS of the engine's libraries, which held a garbage range. Those
    # blocks are then ordinary heap, reached through the thread's vector: leaks still show.
    export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:detect_odr_violation=0:intercept_tls_get_addr=0
    export LSAN_OPTIONS="suppressions=$PWD/tests/sanitizer/lsan.supp:print_suppressions=0"
    export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
fi
# A tree where no test was added (a fuzzing build) must not pass as a green run.
ctest --test-dir "$dir" --output-on-failure --timeout 600 --no-tests=error
