#!/usr/bin/env bash
# Runs a Windows test program of this tree under Wine, as CTest's emulator. Qt Test's report
# written to a pipe is lost under Wine: it goes to a file, which is printed afterwards. The
# exit status is the program's own, the number of failed tests.
set -uo pipefail
program=$1
shift
# A name of its own: two tests of one program may run at once.
report=$(mktemp "$PWD/$(basename "$program" .exe).XXXXXX.report.txt")
/usr/lib/wine/wine64 "$program" "$@" -o "Z:$report,txt"
status=$?
# No report, or one without its totals: the program never ran its tests to the end.
if ! grep -q '^Totals: ' "$report" 2>/dev/null; then
    echo "wine-run: $(basename "$program") left no report of its tests (status $status)"
    cat "$report" 2>/dev/null
    rm -f "$report"
    exit 1
fi
cat "$report"
rm -f "$report"
exit "$status"
