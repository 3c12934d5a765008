#!/usr/bin/env bash
# What Orca says while keys are pressed in the program: starts, in a D-Bus session of its
# own, an X server, openbox, the accessibility bus, speech-dispatcher (speaking into no
# sound card) and Orca in Spanish, then the program on a copy of the sample database; then
# presses the keys given, a second apart, and prints what Orca spoke after each, as Orca's
# debug file has it.
#
#   scripts/hear-with-orca.sh [-p PROGRAM] [-e] KEY...
#
# KEY: xdotool's names (Tab, alt+Down, Return); "wait" waits one second more. With -e, the
# accessibility events Orca handled are printed too, each before what it made Orca say.
# KUVENTA_ORCA_LOG names a file to keep Orca's whole debug file in.
#
# PROGRAM is build/KUVENTA20Lite unless given (built); it runs from a temporary folder with
# a new sample database. For what a teacher hears, not a test: Orca's words change with its
# version.
set -euo pipefail
cd "$(dirname "$0")/.."
program=build/KUVENTA20Lite
events=
while [ $# -gt 0 ]; do
    case $1 in
        -p) program=$2; shift 2 ;;
        -e) events=-e; shift ;;
        *) break ;;
    esac
done
if [ -z "${KUVENTA_ORCA_SESSION:-}" ]; then
    scripts/install-deps.sh orca speech-dispatcher espeak-ng xvfb openbox xdotool at-spi2-core \
        dbus-x11 python3-pyatspi locales
    if ! locale -a | grep -qix 'es_MX.utf8'; then
        grep -qx 'es_MX.UTF-8 UTF-8' /etc/locale.gen || echo 'es_MX.UTF-8 UTF-8' >>/etc/locale.gen
        locale-gen >/dev/null
    fi
    KUVENTA_ORCA_SESSION=1 exec dbus-run-session -- "$0" -p "$program" $events "$@"
fi

work=$(mktemp -d)
pids=()
cleanup() {
    [ -z "${KUVENTA_ORCA_LOG:-}" ] || cp "$work/orca.log" "$KUVENTA_ORCA_LOG" 2>/dev/null || true
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT

display=:$((70 + RANDOM % 100))
Xvfb "$display" -screen 0 1280x1024x24 -noreset >/dev/null 2>&1 &
pids+=($!)
export DISPLAY=$display
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
openbox >/dev/null 2>&1 &
pids+=($!)
/usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
pids+=($!)

# Orca's own speech-dispatcher would wait for a sound card that is not there.
mkdir "$work/speechd"
cp -r /etc/speech-dispatcher/. "$work/speechd/"
cat >>"$work/speechd/speechd.conf" <<'EOF'
AudioOutputMethod "alsa"
AudioALSADevice "null"
DefaultModule espeak-ng
EOF
speech-dispatcher -C "$work/speechd" -s -c unix_socket -S "$work/speechd.sock" -t 0 \
    >/dev/null 2>&1 &
pids+=($!)
export SPEECHD_ADDRESS=unix_socket:$work/speechd.sock

# Orca's debug file is block-buffered; a copy writes it line by line.
sed "s/open(args.debug_file, 'w')/open(args.debug_file, 'w', buffering=1)/" /usr/bin/orca \
    >"$work/orca"
export LANG=es_MX.UTF-8 LC_ALL=es_MX.UTF-8
mkdir "$work/prefs"
/usr/bin/python3 "$work/orca" --replace -u "$work/prefs" --debug-file="$work/orca.log" \
    >"$work/orca.out" 2>&1 &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/orca.log" ] && break; sleep 0.1; done
[ -s "$work/orca.log" ] || { echo "hear-with-orca: Orca did not start:"; cat "$work/orca.out"; exit 1; }
sleep 3

mkdir "$work/program"
cp "$program" "$work/program/"
build/tools/makedb "$work/program/KUVENTA20.GDB" >/dev/null
printf '[PRINCIPAL]\r\nPASSWORD=masterkey\r\n' >"$work/program/Config.Ini"
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$work/program/$(basename "$program")" \
    >/dev/null 2>&1 &
pids+=($!)
sleep 4

# Each utterance once: a long one runs over several lines of the debug file.
spoken() {
    python3 - "$work/orca.log" "$1" "$events" <<'EOF'
import re, sys
text = open(sys.argv[1], encoding='utf-8', errors='replace').read()[int(sys.argv[2]):]
said = r"SPEECH OUTPUT: '(.*?)'\s*(?:\{'established'|\n\d\d:\d\d:\d\d)"
event = r"OBJECT EVENT: (\S+) \((-?\d+), (-?\d+), \[([^]]*)\]"
pattern = said + ("|" + event if sys.argv[3] else "")
for m in re.finditer(pattern, text, re.S):
    if m.group(1) is not None:
        if m.group(1).strip():
            print("   ", m.group(1).replace("\n", " "))
    else:
        print("      event", m.group(2), m.group(3), m.group(4), "on", m.group(5))
EOF
}
at=0
echo "(start)"
spoken "$at"
for key in "$@"; do
    at=$(stat -c %s "$work/orca.log")
    if [ "$key" = wait ]; then
        sleep 1
        continue
    fi
    xdotool key --clearmodifiers "$key"
    sleep 1.5
    echo "$key"
    spoken "$at"
done
