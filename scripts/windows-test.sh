#!/usr/bin/env bash
# The Windows build under Wine (run scripts/windows-build.sh first):
#  - every suite through CTest with Wine as the emulator, those with a database on the
#    engine the Windows folder carries;
#  - the program from copies of its folder, one named "KUVENTA20Lite", one "Escuela Año Ω"
#    and one "Escuela vieja Ω" (a school's older file, made by Firebird 2.5's isql, which
#    must keep its structure 11), each on a database made on Linux by isql (WIN1252, the school
#    "ESCUELA NIÑOS HÉROES"), on a display with a window manager: the main window comes
#    up; a second start gets one "Error" box and ends with status 0 while the first goes on;
#    "Mis Datos GENERALES" opens from the keyboard, where a new cycle and the director
#    "ANA PEÑA" are typed and registered: "El registro de datos fue EXITOSO"; closing the
#    main window ends the program with status 0. Linux then reads the row back: what was
#    typed in WIN1252's bytes, every other column byte for byte as it was, and gfix -v -full
#    clean. Boxes are read with Ctrl+C, which copies a Windows message box's text.
#    Screenshots go to build-windows/screenshots/. Beside each, another program on the same
#    engine with the engine's default lock folder: attached before ours in the first run,
#    after it in the second, and both work. Beside "Escuela Año Ω" stands "Escuela Año O",
#    which Windows' best-fit letters make of its name: its database stays as it was;
#  - a start on a broken database leaves its cause in the failure log beside it;
#  - five clean starts leave the engine's lock folder and firebird.log as one start did,
#    and the first makes its window without asking Direct3D 9 about the graphics card;
#  - what a screen reader gets, through a stand-in for Windows' UI Automation core: the
#    main window's focused button, every general data field by its label's name with its
#    value, Tab's focus through them to "REGISTRAR los datos", a grade picked from its
#    list and told once, the box with OK focused;
#  - a database made by the Windows engine opens on Linux: gfix -v -full clean, the sample
#    row read back;
#  - the end of a Windows session (log-off, shutdown) reaching the program's ending;
#  - the set-up, silent (/S), in a new prefix: installed for the user with shortcuts and an
#    uninstall entry, the program starts from there, nothing changes while it runs, and her
#    database and settings survive an update and an uninstall byte for byte. Aimed at a
#    folder with another program's files, it installs into a folder of its own inside it,
#    or, when that too holds another's, refuses; the other program's files stay byte for
#    byte through the install and the uninstall.
set -eEuo pipefail
# A command that fails where nothing expects it says where, rather than ending the run
# without a word.
trap 'failed_with=$?; [[ $BASH_COMMAND == exit* ]] ||
    echo "windows-test: line $LINENO: \"$BASH_COMMAND\" failed with status $failed_with" >&2' ERR
cd "$(dirname "$0")/.."
dir=$PWD/build-windows
[ -f "$dir/dist/KUVENTA20Lite/KUVENTA20Lite.exe" ] ||
    { echo "no Windows folder: run scripts/windows-build.sh" >&2; exit 1; }

scripts/install-deps.sh wine wine64 xvfb openbox xdotool xclip x11-xserver-utils imagemagick firebird3.0-utils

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
mkdir -p "$work/locks" "$dir/screenshots"
xvfb=""
# Whatever is left of the prefix and the display goes; nothing being left is no failure.
trap '"$wineserver" -k 2>/dev/null || true; [ -z "$xvfb" ] || kill $xvfb 2>/dev/null || true' EXIT

# A new display with a window manager, each run on its own: nothing of one run's windows
# or keys reaches the next.
new_display() {
    "$wineserver" -k 2>/dev/null || true
    "$wineserver" -w
    [ -z "$xvfb" ] || { kill $xvfb 2>/dev/null; wait $xvfb 2>/dev/null || true; }
    rm -f "$work/display"
    Xvfb -displayfd 3 -nolisten tcp -noreset -screen 0 1280x800x24 3> "$work/display" \
        2> /dev/null &
    xvfb=$!
    for _ in $(seq 1 100); do [ -s "$work/display" ] && break; sleep 0.1; done
    export DISPLAY=:$(cat "$work/display")
    # The keyboard has the Ñ and the ñ before Wine starts: Wine reads the keyboard's map
    # once, when it starts, and a letter xdotool binds for a moment would not always reach
    # it. Shift gives the capital, as on a Spanish keyboard. (The display keeps the map
    # when its last client leaves: -noreset.)
    local spare
    spare=$(xmodmap -pke | awk '$1 == "keycode" && NF == 3 && $2 > 8 && !k { k = $2 } END { print k }')
    xmodmap -e "keycode $spare = ntilde Ntilde"
    [[ "$(xmodmap -pke)" == *" = ntilde Ntilde"* ]] ||
        { echo "windows-test: no Ñ on the keyboard"; exit 1; }
    openbox > /dev/null 2>&1 &
}

failed=0
fail() {
    echo "windows-test: $*"
    failed=1
    this_failed=1
}

# The names of the visible windows that have one, one a line, sorted.
windows() {
    local id
    for id in $(xdotool search --onlyvisible --name '.' 2>/dev/null); do
        xdotool getwindowname "$id"
    done | LC_ALL=C sort
}

# The id of the visible window whose name matches, waited for up to SECONDS (default 60).
wait_window() {
    local id deadline=$((SECONDS + ${2:-60}))
    while [ $SECONDS -lt $deadline ]; do
        id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1) || true
        [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 0.1
    done
    return 1
}

# Waits up to 30 s until no visible window's name matches.
wait_gone() {
    local deadline=$((SECONDS + 30))
    while xdotool search --onlyvisible --name "$1" > /dev/null 2>&1; do
        [ $SECONDS -lt $deadline ] || return 1
        sleep 0.1
    done
}

# Gives a window the focus, waited for up to 10 s.
focus() {
    local deadline=$((SECONDS + 10))
    xdotool windowfocus "$1" 2>/dev/null || true
    while [ "$(xdotool getwindowfocus 2>/dev/null)" != "$1" ] && [ $SECONDS -lt $deadline ]; do
        sleep 0.1
    done
}

# Keys pressed on the keyboard, as a teacher would, in a window once it has the focus.
keys() {
    focus "$1"
    shift
    xdotool key --delay 30 "$@"
}
typed() {
    focus "$1"
    xdotool type --delay 30 "$2"
}

# What a message box says, as Ctrl+C copies it: caption, text and buttons.
box_text() {
    local text="" deadline=$((SECONDS + 10))
    printf 'nothing yet' | xclip -selection clipboard
    keys "$1" ctrl+c
    while [ $SECONDS -lt $deadline ]; do
        text=$(timeout 5 xclip -o -selection clipboard | tr -d '\r') || text=""
        [ "$text" != "nothing yet" ] && break
        sleep 0.1
    done
    echo "$text"
}

box() { # CAPTION TEXT: a message box's text as box_text reads it
    printf '%s\n' --------------------------- "$1" --------------------------- "$2" \
        --------------------------- "OK   " ---------------------------
}

# Waits up to 60 s for the status a program run left in FILE and prints it.
status_of() {
    local deadline=$((SECONDS + 60))
    while [ ! -s "$1" ] && [ $SECONDS -lt $deadline ]; do sleep 0.1; done
    cat "$1" 2>/dev/null || echo none
}

# Firebird's tools for the file: Firebird 2.5's own for a file of its structure.
tools25=$(scripts/firebird-2.5.sh ${KUVENTA_FIREBIRD25_ARCHIVE:+"$KUVENTA_FIREBIRD25_ARCHIVE"})/tools
older() { [ "$(od -An -j18 -N2 -tx1 "$1" | tr -d ' ')" = 0b80 ]; }
isql_for() { # DATABASE ARGS...: isql of the engine whose structure DATABASE has
    local database=$1
    shift
    if [ -f "$database" ] && older "$database"; then
        FIREBIRD=$tools25/../engine FIREBIRD_LOCK=$work/locks "$tools25/isql" -b -q -ch UTF8 "$@"
    else
        FIREBIRD_LOCK=$work/locks isql-fb -b -q -ch UTF8 "$@"
    fi
}
isql() { isql_for "" "$@"; }
gfix_clean() {
    if older "$1"; then
        local said
        said=$(FIREBIRD=$tools25/../engine FIREBIRD_LOCK=$work/locks "$tools25/gfix" -v -full \
            -user SYSDBA "$1" 2>&1) && [ -z "$said" ]
    else
        FIREBIRD_LOCK=$work/locks gfix -v -full "$1"
    fi
}

# Every column of the configuration row as the bytes stored, one "NAME HEX" a line.
row_bytes() {
    local columns="" c
    for c in ENTIDAD ORGANISMO LUGAR_DE_EXPEDICION CICLO F_EST_INICIAL CCT NOM_ESCUELA \
        NOM_DIRECTOR NOM_PROFESOR CVE_GRADO CVE_GRUPO CVE_TURNO ID_GRUPO; do
        columns+="${columns:+, }CAST($c AS VARCHAR(200) CHARACTER SET OCTETS) AS $c"
    done
    printf "CONNECT '%s' USER 'SYSDBA';\nSET LIST ON;\nSELECT %s FROM CFG_SISTEMA;\n" \
        "$1" "$columns" | isql_for "$1" | awk 'NF == 2 { print $1, $2 }'
}
win1252() { printf '%s' "$1" | iconv -f UTF-8 -t WINDOWS-1252 | od -An -v -tx1 | tr -d ' \n' |
    tr '[:lower:]' '[:upper:]'; }

ddl=$(build/tools/makedb --ddl)
cycle=2027-2028
director="ANA PEÑA"

registered_row() { # BEFORE CYCLE DIRECTOR: the row expected after registering
    echo "$1" | awk -v c="$(win1252 "$2")" -v d="$(win1252 "$3")" \
        '$1 == "CICLO" { $2 = c } $1 == "NOM_DIRECTOR" { $2 = d } { print }'
}
# Another program on the same engine with the engine's default lock folder, as a school's
# other Firebird programs have; it holds its attachment until released.
other=$work/other
cp -r "$dir/dist/KUVENTA20Lite" "$other"
cp "$dir/tests/engine_probe.exe" "$other/"
start_other() {
    rm -f "$work/other.txt" "$work/other.release"
    (cd "$other" && FIREBIRD_LOCK='C:\ProgramData\firebird' "$wine" ./engine_probe.exe \
        'Z:'"$work/other.txt" 'Z:'"$work/other.release" > /dev/null 2>&1) &
    local deadline=$((SECONDS + 60))
    while ! grep -q '^attached\|^box\|^ended' "$work/other.txt" 2>/dev/null; do
        [ $SECONDS -lt $deadline ] || break
        sleep 0.1
    done
    grep -qx 'attached ESC. PRIM. BENITO JUÁREZ GARCÍA' "$work/other.txt" 2>/dev/null ||
        fail "$1: the other program did not attach: $(tr '\n' '|' < "$work/other.txt" 2>/dev/null)"
}
release_other() {
    touch "$work/other.release"
    local deadline=$((SECONDS + 60))
    while ! grep -q '^ended' "$work/other.txt" 2>/dev/null && [ $SECONDS -lt $deadline ]; do
        sleep 0.1
    done
    local said
    said=$(tr '\n' '|' < "$work/other.txt" 2>/dev/null)
    [ "$said" = "attached ESC. PRIM. BENITO JUÁREZ GARCÍA|read again ESC. PRIM. BENITO JUÁREZ GARCÍA|ended 0|" ] ||
        fail "$1: the other program said: $said"
}

# The last folder holds a school's older file, made by Firebird 2.5 (structure 11), which
# the folder's 2.5 engine opens and leaves of that structure.
for name in KUVENTA20Lite "Escuela Año Ω" "Escuela vieja Ω"; do
    this_failed=0
    folder=$work/$name
    rm -rf "$folder"
    cp -r "$dir/dist/KUVENTA20Lite" "$folder"
    database=$folder/KUVENTA20.GDB
    rm "$database"
    maker=isql
    if [ "$name" = "Escuela vieja Ω" ]; then
        maker=isql25
    fi
    isql25() { FIREBIRD=$tools25/../engine FIREBIRD_LOCK=$work/locks "$tools25/isql" -b -q -ch UTF8 "$@"; }
    $maker <<EOF
CREATE DATABASE '$database' USER 'SYSDBA' PAGE_SIZE 8192 DEFAULT CHARACTER SET WIN1252;
$ddl
INSERT INTO CFG_SISTEMA VALUES ('CHIAPAS', 'SECRETARÍA DE EDUCACIÓN', 'TUXTLA GUTIÉRREZ',
    '2026-2027', '2026-09-30', '07DPR0123K', 'ESCUELA NIÑOS HÉROES', 'MARÍA LÓPEZ',
    'JOSÉ RUIZ', 3, 'B', '1', '3B1');
COMMIT;
EOF
    before=$(row_bytes "$database")
    # The name Windows' best-fit letters make of this one, holding a copy that must stay.
    lookalike=$work/$(echo "$name" | sed 's/Ω/O/g')
    lookalike_sum=""
    if [ "$lookalike" != "$folder" ]; then
        rm -rf "$lookalike"
        cp -r "$folder" "$lookalike"
        lookalike_sum=$(sha256sum < "$lookalike/KUVENTA20.GDB")
    fi
    new_display
    [ "$name" != KUVENTA20Lite ] || start_other "other program first"
    (cd "$folder" && "$wine" ./KUVENTA20Lite.exe > /dev/null 2>&1; echo $? > "$work/first") &
    first=$!
    if ! main=$(wait_window '^\[KUVENTA-20\]_Ternuvial$'); then
        fail "from \"$name\": no main window (windows: $(windows | tr '\n' '|'))"
        "$wineserver" -k 2>/dev/null || true
        wait "$first" || true
        continue
    fi
    import -window root "$dir/screenshots/$name - main.png"
    [ "$name" = KUVENTA20Lite ] || start_other "other program after ours"

    # A second start on the same folder: one box, and the first goes on.
    (cd "$folder" && "$wine" ./KUVENTA20Lite.exe > /dev/null 2>&1; echo $? > "$work/second") &
    if error=$(wait_window '^Error$'); then
        shown=$(windows | tr '\n' '|')
        [ "$shown" = "Error|[KUVENTA-20]_Ternuvial|" ] ||
            fail "from \"$name\": with a second start, windows shown: $shown"
        text=$(box_text "$error")
        [ "$text" = "$(box Error "Imposible Acceder a la Información")" ] ||
            fail "from \"$name\": the second start's box says: $text"
        import -window root "$dir/screenshots/$name - second start.png"
        keys "$error" Return
        status=$(status_of "$work/second")
        [ "$status" = 0 ] || fail "from \"$name\": the second start ended with status $status"
    else
        fail "from \"$name\": a second start showed no box (windows: $(windows | tr '\n' '|'))"
    fi

    # From the keyboard only: the general data, a new cycle and director, registered.
    keys "$main" space
    if form=$(wait_window 'Registro de DATOS GENERALES$'); then
        keys "$form" ctrl+a
        typed "$form" "$cycle"
        keys "$form" Tab Tab Tab Tab ctrl+a
        typed "$form" "$director"
        import -window root "$dir/screenshots/$name - typed.png"
        # Grade, group, shift, teacher, then the button.
        keys "$form" Tab Tab Tab Tab Tab space
        if information=$(wait_window '^Information$'); then
            text=$(box_text "$information")
            [ "$text" = "$(box Information "El registro de datos fue EXITOSO")" ] ||
                fail "from \"$name\": the registration's box says: $text"
            keys "$information" Return
            wait_gone 'Registro de DATOS GENERALES$' ||
                fail "from \"$name\": the window stayed open after registering"
        else
            fail "from \"$name\": no box after registering (windows: $(windows | tr '\n' '|'))"
        fi
    else
        fail "from \"$name\": \"Mis Datos GENERALES\" opened no window"
    fi
    keys "$main" alt+F4
    status=$(status_of "$work/first")
    if [ "$status" != 0 ]; then
        fail "from \"$name\": ended with status $status (windows: $(windows | tr '\n' '|'))"
        "$wineserver" -k 2>/dev/null || true
    fi
    wait "$first" || true
    release_other "from \"$name\""
    "$wineserver" -w

    # What Linux reads: what was typed, in the column's set, and nothing else changed.
    expected=$(registered_row "$before" "$cycle" "$director")
    after=$(row_bytes "$database")
    if ! [ -n "$before" ] || [ "$after" != "$expected" ]; then
        fail "from \"$name\": the row holds"$'\n'"$after"$'\n'"instead of"$'\n'"$expected"
    fi
    gfix_clean "$database" || fail "from \"$name\": gfix -v -full found errors"
    [ "$maker" = isql ] || older "$database" ||
        fail "from \"$name\": the older file no longer has structure 11"
    [ -z "$lookalike_sum" ] || [ "$(sha256sum < "$lookalike/KUVENTA20.GDB")" = "$lookalike_sum" ] ||
        fail "from \"$name\": the database of \"$(basename "$lookalike")\" changed"
    rm -f "$work/first" "$work/second"
    [ "$this_failed" -eq 1 ] || echo "windows-test: from \"$name\": the main window, one box" \
        "for a second start, \"$director\" registered from the keyboard and read back on" \
        "Linux, status 0, another program on the engine working beside it, and the" \
        "look-alike folder's database untouched"
done

# A start on a broken database: the box, and the cause, with the database's own name, in
# the failure log beside it.
this_failed=0
new_display
broken="$work/Año Ω roto"
cp -r "$dir/dist/KUVENTA20Lite" "$broken"
printf '%01024d' 0 | dd of="$broken/KUVENTA20.GDB" conv=notrunc status=none
(cd "$broken" && "$wine" ./KUVENTA20Lite.exe > /dev/null 2>&1; echo $? > "$work/broken") &
if error=$(wait_window '^Error$'); then
    text=$(box_text "$error")
    [ "$text" = "$(box Error "Imposible Acceder a la Información")" ] ||
        fail "a broken database's box says: $text"
    keys "$error" Return
else
    fail "a broken database showed no box (windows: $(windows | tr '\n' '|'))"
fi
status=$(status_of "$work/broken")
[ "$status" = 0 ] || fail "on a broken database the program ended with status $status"
"$wineserver" -w
# One line in UTF-8 for Notepad (a byte-order mark first): the date, the program, the
# database as Windows names it, and the engine's words.
log=$(tail -c +4 "$broken/KUVENTA20Lite.log" 2>/dev/null | tr -d '\r' || true)
mark=$(head -c 3 "$broken/KUVENTA20Lite.log" 2>/dev/null | od -An -tx1 | tr -d ' \n')
expected="KUVENTA20Lite: Z:$(echo "$broken" | tr / '\\')\\KUVENTA20.GDB: "
cause=${log#*"$expected"}
if [ "$mark" != efbbbf ] || [ "$(echo "$log" | wc -l)" -ne 1 ] || [ "$cause" = "$log" ] ||
    [[ "$cause" != *"not a valid database"* ]]; then
    fail "the failure log beside a broken database holds:"$'\n'"$log"$'\n'"not a line with: $expected"
fi
[ "$this_failed" -eq 1 ] || echo "windows-test: a broken database's cause is in the log: ${log#*: }"

# Five clean starts leave the engine's lock folder and firebird.log as one start did.
this_failed=0
starts=$work/starts
cp -r "$dir/dist/KUVENTA20Lite" "$starts"
locks=$(echo "$WINEPREFIX"/drive_c/users/*/AppData/Local/firebird)
start_and_close() { # [STDERR_FILE]
    (cd "$starts" && "$wine" ./KUVENTA20Lite.exe > /dev/null 2>"${1:-/dev/null}"
        echo $? > "$work/start") &
    if main=$(wait_window '^\[KUVENTA-20\]_Ternuvial$'); then
        keys "$main" alt+F4
        status=$(status_of "$work/start")
        [ "$status" = 0 ] || fail "a clean start ended with status $status"
    else
        fail "a clean start showed no main window (windows: $(windows | tr '\n' '|'))"
    fi
    "$wineserver" -w
    rm -f "$work/start"
}
left_behind() { ls -A "$locks" 2>/dev/null; echo ---; cat "$starts/firebird.log" 2>/dev/null || true; }
new_display
# The first start also tells whether Qt asked Direct3D 9 about the graphics card as it made
# the first window: the program has it skip that look, which held the window back.
WINEDEBUG=trace+d3d9 start_and_close "$work/d3d9.log"
if grep -q Direct3DCreate9 "$work/d3d9.log"; then
    fail "the first window was made after a look at the graphics card:"$'\n'"$(
        grep -m3 d3d9 "$work/d3d9.log")"
else
    echo "windows-test: the first window was made without asking Direct3D 9"
fi
after_one=$(left_behind)
for _ in 1 2 3 4 5; do start_and_close; done
after_six=$(left_behind)
[ "$after_six" = "$after_one" ] ||
    fail "five more starts left"$'\n'"$after_six"$'\n'"where one left"$'\n'"$after_one"
[ "$this_failed" -eq 1 ] || echo "windows-test: five clean starts left the lock folder and" \
    "firebird.log as one did"

# A database the Windows engine made, read on Linux.
this_failed=0
new_display
cp -r "$dir/dist/KUVENTA20Lite" "$work/made"
cp "$dir/tools/makedb.exe" "$work/made/"
rm "$work/made/KUVENTA20.GDB"
(cd "$work/made" && "$wine" ./makedb.exe KUVENTA20.GDB > /dev/null 2>&1) ||
    fail "the Windows makedb failed"
"$wineserver" -w
gfix_clean "$work/made/KUVENTA20.GDB" || fail "gfix -v -full found errors in Windows' database"
school=$(printf "CONNECT '%s' USER 'SYSDBA';\nSET LIST ON;\nSELECT NOM_ESCUELA FROM CFG_SISTEMA;\n" \
    "$work/made/KUVENTA20.GDB" | isql | sed -n 's/^NOM_ESCUELA *//p')
[ "$school" = "ESC. PRIM. BENITO JUÁREZ GARCÍA" ] ||
    fail "Linux reads the school of Windows' database as \"$school\""
[ "$this_failed" -eq 1 ] || echo "windows-test: a database the Windows engine made opens on Linux"

# What a screen reader gets. Wine has no UI Automation client; a stand-in for Windows'
# uiautomationcore.dll, loaded by the program alone, takes Qt's own providers inside the
# program and writes the elements of a window when uia_walk asks, and every event raised.
this_failed=0
new_display
reader=$work/reader
cp -r "$dir/dist/KUVENTA20Lite" "$reader"
cp "$dir/tests/uia_walk.exe" "$reader/"
# Qt loads the core from the system folder only: ours goes there for this run, Wine's comes
# back after it, and only the program is told to take ours.
core=$WINEPREFIX/drive_c/windows/system32/uiautomationcore.dll
cp "$core" "$work/uiautomationcore.wine.dll"
cp "$dir/tests/uiautomationcore.dll" "$core"
heard=$reader/uia.log
(cd "$reader" && LANG=es_MX.UTF-8 KUVENTA_UIA_LOG='Z:'"$(echo "$heard" | tr / '\\')" \
    WINEDLLOVERRIDES=uiautomationcore=n "$wine" ./KUVENTA20Lite.exe > /dev/null 2>&1
    echo $? > "$work/reader.status") &
# The elements of the window named TITLE, one a line without indentation, as last walked.
walked() {
    (cd "$reader" && "$wine" ./uia_walk.exe "$1" 2> /dev/null) || { echo "(no answer)"; return; }
    awk -v title="walk \"$1\"" '$0 == title { n = ++walks; next } /^end$/ { n = 0 }
        n { sub(/^ +/, ""); lines[walks] = lines[walks] $0 "\n" }
        END { printf "%s", lines[walks] }' "$heard" 2> /dev/null || true
}
# The names that took the focus after the last walk of TITLE, one a line.
focused_after() {
    awk -v title="walk \"$1\"" '$0 == title { delete names; n = 0; on = 1; next }
        on && /^event focus / { sub(/^event focus [A-Za-z]+ "/, ""); sub(/".*/, ""); names[++n] = $0 }
        END { for (i = 1; i <= n; i++) print names[i] }' "$heard" 2> /dev/null || true
}
# Fails unless the walk holds an element whose line starts with WANT (then a state, or ends).
holds() {
    awk -v want="$2" 'index($0, want " ") == 1 || $0 == want { found = 1 } END { exit !found }' \
        <<< "$1" || fail "a screen reader does not get: $2"$'\n'"in the walk:"$'\n'"$1"
}
if main=$(wait_window '^\[KUVENTA-20\]_Ternuvial$'); then
    # Qt raises nothing until a client has asked once: this walk is that first question.
    elements=$(walked '[KUVENTA-20]_Ternuvial')
    holds "$elements" 'Button "Mis Datos GENERALES" value="" focused'
    keys "$main" space
    if form=$(wait_window 'Registro de DATOS GENERALES$'); then
        title='[KUVENTA-20]_Ternuvial - Registro de DATOS GENERALES'
        elements=$(walked "$title")
        # Each field named exactly as its label says, with its whole value, as the sample
        # database holds it.
        holds "$elements" 'Edit "Ciclo escolar" value="2026-2027" focused'
        date=$(grep -o '^Edit "Fecha de ESTADISTICA INICIAL" value="[^"]*"' <<< "$elements" || true)
        [[ "$date" =~ value=\"(30/0?9|0?9/30)/2026\"$ ]] ||
            fail "a screen reader gets the date as: ${date:-nothing}"
        holds "$elements" 'Edit "CCT" value="07DPR0123K"'
        holds "$elements" 'Edit "Nombre de la ESCUELA" value="ESC. PRIM. BENITO JUÁREZ GARCÍA"'
        holds "$elements" 'Edit "Nombre del DIRECTOR" value="MARÍA GUADALUPE LÓPEZ PÉREZ"'
        holds "$elements" 'ComboBox "Grado" value="3-Tercero"'
        holds "$elements" 'ComboBox "Grupo" value="B"'
        holds "$elements" 'ComboBox "Turno" value="1-Matutino"'
        holds "$elements" 'Edit "Nombre del PROFESOR" value="JOSÉ LUIS MARTÍNEZ RUIZ"'
        holds "$elements" 'Button "REGISTRAR los datos"'
        # Tab, as she moves: the focus goes through the fields to the button, in order.
        keys "$form" Tab Tab Tab Tab Tab Tab Tab Tab Tab
        sleep 1
        order=$(focused_after "$title" | tr '\n' '|')
        [ "$order" = "Fecha de ESTADISTICA INICIAL|CCT|Nombre de la ESCUELA|Nombre del DIRECTOR|Grado|Grupo|Turno|Nombre del PROFESOR|REGISTRAR los datos|" ] ||
            fail "Tab moved a screen reader's focus through: $order"
        # Back to the grade, its list opened and the next grade picked from the keyboard.
        keys "$form" shift+Tab shift+Tab shift+Tab shift+Tab
        sleep 1
        mark=$(wc -l < "$heard")
        keys "$form" alt+Down
        sleep 1
        keys "$form" Down
        sleep 1
        keys "$form" Return
        sleep 1
        # The list opens on its item, the focus follows Down, and the picked grade is told
        # once: Qt tells a combo box's new value as a notification, its edit's text as a
        # text change; the focus comes back to the box before the value changes.
        picked=$(tail -n +"$((mark + 1))" "$heard")
        moves=$(grep '^event focus ' <<< "$picked" | sed -E 's/^event focus ([A-Za-z]+ "[^"]*").*/\1/' |
            uniq | tr '\n' '|')
        [ "$moves" = 'ListItem "3-Tercero"|ListItem "4-Cuarto"|ComboBox "Grado"|' ] ||
            fail "opening the grades' list and picking the next, the focus went: $moves"
        told=$(grep -cE '^event (notification "4-Cuarto"|text-changed Edit "Grado")' <<< "$picked" || true)
        [ "$told" = 1 ] || fail "the picked grade was told $told times:"$'\n'"$picked"
        keys "$form" Tab Tab Tab Tab
        sleep 1
        keys "$form" space
        if information=$(wait_window '^Information$'); then
            sleep 1
            elements=$(walked Information)
            holds "$elements" 'Text "El registro de datos fue EXITOSO"'
            holds "$elements" 'Button "OK" value="" focused'
            grep -q '^event focus Button "OK"' "$heard" ||
                fail "the box's OK never took a screen reader's focus"
            keys "$information" Return
            wait_gone 'Registro de DATOS GENERALES$' ||
                fail "with a screen reader, the window stayed open after registering"
        else
            fail "with a screen reader, no box after registering (windows: $(windows | tr '\n' '|'))"
        fi
    else
        fail "with a screen reader, \"Mis Datos GENERALES\" opened no window"
    fi
    keys "$main" alt+F4
    status=$(status_of "$work/reader.status")
    [ "$status" = 0 ] || fail "with a screen reader, the program ended with status $status"
else
    fail "with a screen reader, no main window (windows: $(windows | tr '\n' '|'))"
fi
"$wineserver" -k 2>/dev/null || true
"$wineserver" -w
cp "$work/uiautomationcore.wine.dll" "$core"
[ "$this_failed" -eq 1 ] || echo "windows-test: a screen reader gets every field of the general" \
    "data by its label's name with its value, the focus through them to \"REGISTRAR los datos\"," \
    "a grade picked from its list told once, the box's text with OK focused, and the main" \
    "window's focused button"

# Log-off: Wine ends its session as Windows does, asking every window and then telling it.
# A probe beside the program's DLLs, as the program would be.
cp -r "$dir/dist/KUVENTA20Lite" "$work/session"
cp "$dir/tests/session_probe.exe" "$work/session/"
(cd "$work/session" && "$wine" ./session_probe.exe 'Z:'"$work/session.txt" > /dev/null 2>&1) &
program=$!
# Ended only once its event loop runs: before, the session's end may find it not yet there.
deadline=$((SECONDS + 60))
until grep -qx ready "$work/session.txt" 2>/dev/null || [ $SECONDS -ge $deadline ]; do
    sleep 0.1
done
"$wine" wineboot --end-session
wait "$program" || true
if grep -qx ended "$work/session.txt" 2>/dev/null; then
    echo "windows-test: the end of the session ended the program"
else
    fail "the end of the session did not reach the program's ending"
fi
# The set-up, as a school's technician runs it (/S), in a new prefix of its own and with
# its own home folder, which Wine makes the desktop.
this_failed=0
new_display
export WINEPREFIX=$work/setup-prefix HOME=$work/setup-home
mkdir -p "$HOME"
WINEDLLOVERRIDES="mscoree,mshtml=" "$wine" wineboot --init 2> /dev/null
setup=$dir/dist/KUVENTA20Lite-instalar.exe
uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\KUVENTA20Lite'
version=$(sed -n 's/^!define VERSION "\(.*\)"$/\1/p' "$dir/resources/windows/setup-build.nsh")
run() { # PROGRAM ARGUMENT...: its status, once every process of the prefix has ended
    local status=0
    "$wine" "$@" > /dev/null 2>&1 || status=$?
    "$wineserver" -w
    echo "$status"
}
# How the installed folder differs from the one the set-up was made from.
installed_differs() {
    { diff -rq "$dir/dist/KUVENTA20Lite" "$installed" || true; } |
        grep -vxF -e "Only in $installed: desinstalar.exe" -e "Only in $installed: firebird.log"
}
# The same, apart from her data.
program_differs() { installed_differs | grep -vE '(KUVENTA20\.GDB|Config\.Ini) differ$'; }
# Her data, as bytes.
data_sums() { (cd "$installed" && sha256sum KUVENTA20.GDB Config.Ini); }

status=$(run "$setup" /S)
installed=$(echo "$WINEPREFIX"/drive_c/users/*/AppData/Local/Programs/KUVENTA20Lite)
user=$(basename "$(dirname "$(dirname "$(dirname "$(dirname "$installed")")")")")
installed_windows="C:\\users\\$user\\AppData\\Local\\Programs\\KUVENTA20Lite"
start_menu=$WINEPREFIX/drive_c/users/$user/AppData/Roaming/Microsoft/Windows/Start\ Menu/Programs
[ "$status" = 0 ] || fail "the set-up ended with status $status"
[ -f "$installed/KUVENTA20Lite.exe" ] || fail "the set-up put no program in $installed"
differences=$(installed_differs) && fail "the set-up installed another folder:"$'\n'"$differences"
[ -f "$installed/desinstalar.exe" ] || fail "the set-up wrote no uninstaller"
for shortcut in "$HOME/KUVENTA-20.lnk" "$start_menu/KUVENTA-20.lnk"; do
    strings -el "$shortcut" 2>/dev/null | grep -qF "$installed_windows\\KUVENTA20Lite.exe" ||
        fail "no shortcut to the installed program at ${shortcut#$work/}"
done
entry=$("$wine" reg query "$uninstall_key" 2>/dev/null | tr -d '\r' |
    awk 'NF >= 3 { name = $1; $1 = ""; $2 = ""; sub(/^ +/, ""); print name "=" $0 }')
for expected in "DisplayName=KUVENTA-20" "DisplayVersion=$version" \
    "DisplayIcon=$installed_windows\\KUVENTA20Lite.exe,0" "InstallLocation=$installed_windows" \
    "UninstallString=\"$installed_windows\\desinstalar.exe\""; do
    grep -qxF "$expected" <<<"$entry" || fail "the uninstall entry lacks $expected:"$'\n'"$entry"
done
size=$(sed -n 's/^EstimatedSize=//p' <<<"$entry")
[ -n "$size" ] && [ $((size)) -ge $(($(du -sk "$dir/dist/KUVENTA20Lite" | cut -f1) * 9 / 10)) ] ||
    fail "the uninstall entry gives the size as \"$size\""

# The installed program on its sample; while it runs, neither the set-up nor the uninstaller
# changes anything.
(cd "$installed" && "$wine" ./KUVENTA20Lite.exe > /dev/null 2>&1; echo $? > "$work/installed") &
program=$!
if main=$(wait_window '^\[KUVENTA-20\]_Ternuvial$'); then
    import -window root "$dir/screenshots/set-up - installed program.png"
    before=$(data_sums)
    status=0
    "$wine" "$setup" /S > /dev/null 2>&1 || status=$?
    [ "$status" = 2 ] || fail "a set-up while the program ran ended with status $status"
    status=0
    "$wine" "$installed/desinstalar.exe" /S "_?=$installed_windows" > /dev/null 2>&1 || status=$?
    [ "$status" = 2 ] || fail "an uninstall while the program ran ended with status $status"
    differences=$(program_differs) &&
        fail "the program's folder changed while it ran:"$'\n'"$differences"
    [ "$(data_sums)" = "$before" ] || fail "her data changed while the program ran"
    keys "$main" alt+F4
    status=$(status_of "$work/installed")
    [ "$status" = 0 ] || fail "the installed program ended with status $status"
else
    fail "the installed program showed no main window (windows: $(windows | tr '\n' '|'))"
fi
"$wineserver" -k 2>/dev/null || true
wait "$program" || true
"$wineserver" -w

# Her data, marked on Linux, survives an update that mends a spoilt program, and an
# uninstall, byte for byte.
printf "CONNECT '%s' USER 'SYSDBA';\nUPDATE CFG_SISTEMA SET NOM_PROFESOR = '%s';\nCOMMIT;\n" \
    "$installed/KUVENTA20.GDB" "MAESTRA DE LA PRUEBA" | isql
printf '[PRINCIPAL]\r\nPASSWORD=masterkey\r\n[PRUEBA]\r\nMARCA=1\r\n' > "$installed/Config.Ini"
marked=$(data_sums)
printf 'viejo' > "$installed/LEEME.txt"
rm "$installed/plugins/engine12.dll"
status=$(run "$setup" /S)
[ "$status" = 0 ] || fail "the second set-up ended with status $status"
differences=$(program_differs) &&
    fail "the second set-up left the program as:"$'\n'"$differences"
[ "$(data_sums)" = "$marked" ] || fail "the second set-up changed her data"

# Without "_?=" the uninstaller runs from a copy of itself and returns at once.
status=$(run "$installed/desinstalar.exe" /S)
[ "$status" = 0 ] || fail "the uninstaller ended with status $status"
left=$(cd "$installed" && find . -mindepth 1 | LC_ALL=C sort | tr '\n' ' ')
[ "$left" = "./Config.Ini ./KUVENTA20.GDB " ] || fail "the uninstall left: $left"
[ "$(data_sums)" = "$marked" ] || fail "the uninstall changed her data"
for shortcut in "$HOME/KUVENTA-20.lnk" "$start_menu/KUVENTA-20.lnk"; do
    [ ! -e "$shortcut" ] || fail "the uninstall left ${shortcut#$work/}"
done
"$wine" reg query "$uninstall_key" > /dev/null 2>&1 && fail "the uninstall left its entry"
teacher=$(printf "CONNECT '%s' USER 'SYSDBA';\nSET LIST ON;\nSELECT NOM_PROFESOR FROM CFG_SISTEMA;\n" \
    "$installed/KUVENTA20.GDB" | isql | sed -n 's/^NOM_PROFESOR *//p')
[ "$teacher" = "MAESTRA DE LA PRUEBA" ] || fail "after the uninstall the teacher is \"$teacher\""
gfix_clean "$installed/KUVENTA20.GDB" || fail "after the uninstall gfix -v -full found errors"
[ "$this_failed" -eq 1 ] || echo "windows-test: the set-up installed for the user with its" \
    "shortcuts and entry, the program started, nothing changed while it ran, and her data" \
    "survived an update and an uninstall byte for byte"

# Aimed at another program's folder: a folder of its own inside it; where that one too
# holds another's files, nothing at all. The other program's files stay byte for byte.
# (/D= takes no quotes, and Wine quotes an argument with blanks: names without them.)
this_failed=0
foreign() { # FOLDER: another Firebird program's files there, and a file in its folder for logs
    mkdir -p "$1/registros"
    printf '[otro]\r\nServerMode = Super\r\n' > "$1/firebird.conf"
    printf 'El otro programa\r\n' > "$1/LEEME.txt"
    head -c 4096 /dev/urandom > "$1/fbclient.dll"
    printf 'otro registro\r\n' > "$1/firebird.log"
    printf 'suyo\r\n' > "$1/registros/hoy.txt"
}
tree_sums() { (cd "$1" && find . -type f | LC_ALL=C sort | xargs -d '\n' sha256sum); }
foreign "$WINEPREFIX/drive_c/OtroPrograma"
other_before=$(tree_sums "$WINEPREFIX/drive_c/OtroPrograma")
status=$(run "$setup" /S '/D=C:\OtroPrograma')
[ "$status" = 0 ] || fail "the set-up aimed at another program's folder ended with status $status"
own="$WINEPREFIX/drive_c/OtroPrograma/KUVENTA20Lite"
[ -f "$own/KUVENTA20Lite.exe" ] || fail "aimed at another program's folder, no program in a folder of its own"
[ "$(tree_sums "$WINEPREFIX/drive_c/OtroPrograma" | grep -v ' \./KUVENTA20Lite/')" = "$other_before" ] ||
    fail "the set-up changed another program's files"
status=$(run "$own/desinstalar.exe" /S)
[ "$status" = 0 ] || fail "the uninstaller in a folder of its own ended with status $status"
[ "$(tree_sums "$WINEPREFIX/drive_c/OtroPrograma" | grep -v ' \./KUVENTA20Lite/')" = "$other_before" ] ||
    fail "the uninstaller changed another program's files"
[ ! -e "$own/KUVENTA20Lite.exe" ] || fail "the uninstaller left the program in its own folder"
foreign "$WINEPREFIX/drive_c/DosProgramas"
foreign "$WINEPREFIX/drive_c/DosProgramas/KUVENTA20Lite"
both_before=$(tree_sums "$WINEPREFIX/drive_c/DosProgramas")
status=$(run "$setup" /S '/D=C:\DosProgramas')
[ "$status" = 3 ] || fail "the set-up aimed at two programs' folders ended with status $status"
[ "$(tree_sums "$WINEPREFIX/drive_c/DosProgramas")" = "$both_before" ] ||
    fail "the set-up changed the files of a folder it refused"
[ "$this_failed" -eq 1 ] || echo "windows-test: the set-up aimed at another program's folder" \
    "installed into a folder of its own, refused where that too was another's, and left the" \
    "other program's files byte for byte through an uninstall"
exit "$failed"
