#!/usr/bin/env bash
# The Windows build under Wine (run scripts/windows-build.sh first):
#  - the suites that need no database, through CTest with Wine as the emulator;
#  - the program started from its folder, which has no Firebird engine, on a display with
#    a window manager: exactly one box, caption "Error", text "Imposible Acceder a la
#    Información" (read back with Ctrl+C, which copies a Windows message box's text), never
#    the main window, and status 0 once OK is pressed; the same from a folder whose name
#    holds "ñ" and "Ω". A screenshot of each box goes to build-windows/screenshots/;
#  - the end of a Windows session (log-off, shutdown) reaching the program's ending.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=$PWD/build-windows
[ -f "$dir/dist/KUVENTA20Lite/KUVENTA20Lite.exe" ] ||
    { echo "no Windows folder: run scripts/windows-build.sh" >&2; exit 1; }

scripts/install-deps.sh wine wine64 xvfb openbox xdotool xclip imagemagick

wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver64
export WINEPREFIX=$dir/wineprefix WINEDEBUG=-all
# The build's own prefix, made without Wine's .NET and browser engines (it would offer to
# fetch them).
[ -d "$WINEPREFIX" ] || WINEDLLOVERRIDES="mscoree,mshtml=" "$wine" wineboot --init
ctest --test-dir "$dir" --output-on-failure --no-tests=error
# Wine's desktop, started by the suites without a display, would take the program's windows
# off the screen: everything of the prefix ends before the display comes.
"$wineserver" -k 2>/dev/null || true
"$wineserver" -w

work=$dir/wine-run
rm -rf "$work"
mkdir -p "$work" "$dir/screenshots"
Xvfb -displayfd 3 -nolisten tcp -screen 0 1280x800x24 3> "$work/display" 2> /dev/null &
xvfb=$!
trap '"$wineserver" -k 2>/dev/null; kill $xvfb 2>/dev/null' EXIT
for _ in $(seq 1 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=:$(cat "$work/display")
openbox > /dev/null 2>&1 &

# The names of the visible windows that have one.
windows() {
    local id
    for id in $(xdotool search --onlyvisible --name '.' 2>/dev/null); do
        xdotool getwindowname "$id"
    done
}

failed=0
fail() {
    echo "windows-test: $*"
    failed=1
    this_failed=1
}

expected_box=$(printf '%s\n' --------------------------- Error --------------------------- \
    "Imposible Acceder a la Información" --------------------------- "OK   " \
    ---------------------------)

for name in KUVENTA20Lite "Escuela Año Ω"; do
    this_failed=0
    folder=$work/$name
    cp -r "$dir/dist/KUVENTA20Lite" "$folder"
    (cd "$folder" && "$wine" ./KUVENTA20Lite.exe > /dev/null 2>&1; echo $? > "$work/status") &
    program=$!
    box=""
    for _ in $(seq 1 600); do
        box=$(xdotool search --onlyvisible --name '^Error$' 2>/dev/null | head -1) || true
        [ -n "$box" ] && break
        sleep 0.1
    done
    if [ -z "$box" ]; then
        fail "from \"$name\": no box appeared (windows: $(windows | tr '\n' ' '))"
        "$wineserver" -k 2>/dev/null
        wait "$program" || true
        continue
    fi
    sleep 2 # a second window would have come by now
    shown=$(windows)
    [ "$shown" = "Error" ] || fail "from \"$name\": windows shown: $(echo "$shown" | tr '\n' '|')"
    xdotool windowfocus "$box"
    sleep 0.5
    xdotool key --window "$box" ctrl+c
    sleep 0.5
    text=$(timeout 5 xclip -o -selection clipboard | tr -d '\r') || text=""
    [ "$text" = "$expected_box" ] || fail "from \"$name\": the box says: $text"
    import -window root "$dir/screenshots/$name.png"
    xdotool key --window "$box" Return
    for _ in $(seq 1 200); do
        [ -s "$work/status" ] && break
        windows | grep -qF '[KUVENTA-20]' && fail "from \"$name\": the main window appeared"
        sleep 0.1
    done
    wait "$program" || true
    status=$(cat "$work/status" 2>/dev/null || echo none)
    [ "$status" = 0 ] || fail "from \"$name\": ended with status $status after OK"
    rm -f "$work/status"
    [ "$this_failed" -eq 1 ] || echo "windows-test: from \"$name\": one box, \"Imposible Acceder a la Información\", status 0 on OK"
done

# Log-off: Wine ends its session as Windows does, asking every window and then telling it.
# A probe beside the program's DLLs, as the program would be.
cp -r "$dir/dist/KUVENTA20Lite" "$work/session"
cp "$dir/tests/session_probe.exe" "$work/session/"
(cd "$work/session" && "$wine" ./session_probe.exe 'Z:'"$work/session.txt" > /dev/null 2>&1) &
program=$!
for _ in $(seq 1 600); do
    xdotool search --onlyvisible --name '^session_probe$' > /dev/null 2>&1 && break
    sleep 0.1
done
"$wine" wineboot --end-session
wait "$program" || true
if grep -qx ended "$work/session.txt" 2>/dev/null; then
    echo "windows-test: the end of the session ended the program"
else
    fail "the end of the session did not reach the program's ending"
fi
exit "$failed"
