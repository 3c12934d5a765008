# What the Wine scenarios share, sourced by tests/wine/run.sh: Wine, a display with a window
# manager, waiting for windows, keys, a box's text, Firebird's tools on Linux and a row's
# bytes. Expects $dir (the Windows build), $work (the scenario's folder) and $scenario.
wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver64
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
parse() { python3 "$here/parse.py" "$@"; }

failed=0
fail() {
    echo "$scenario: $*"
    failed=1
}
# What held, said only when nothing failed.
passed() { [ "$failed" -eq 1 ] || echo "$scenario: $*"; }

# Everything of the prefix ends, and is waited for; nothing running is no failure.
stop_wine() {
    "$wineserver" -k 2>/dev/null || true
    "$wineserver" -w 2>/dev/null || true
}

# A new display with a window manager, each program run on its own: nothing of one run's
# windows or keys reaches the next. -displayfd takes the first free display number, so
# scenarios side by side each have their own.
xvfb="" openbox=""
new_display() {
    stop_wine
    [ -z "$openbox" ] || { kill "$openbox" 2>/dev/null; wait "$openbox" 2>/dev/null || true; }
    [ -z "$xvfb" ] || { kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null || true; }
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
    xmodmap -e "keycode $(xmodmap -pke | parse spare-key) = ntilde Ntilde"
    [[ "$(xmodmap -pke)" == *" = ntilde Ntilde"* ]] ||
        { echo "$scenario: no Ñ on the keyboard"; exit 1; }
    openbox > /dev/null 2>&1 &
    openbox=$!
}
end_display() {
    [ -z "$openbox" ] || kill "$openbox" 2>/dev/null || true
    [ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null || true
}

# The names of the visible windows that have one, on one line, each followed by "|".
shown() {
    local id
    for id in $(xdotool search --onlyvisible --name '.' 2>/dev/null); do
        xdotool getwindowname "$id"
    done | LC_ALL=C sort | tr '\n' '|'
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
main_window() { wait_window '^\[KUVENTA-20\]_Ternuvial$'; }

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

# The program of FOLDER started in the background (then $! is its run); when it ends its
# status goes to STATUS_FILE and what it wrote to standard error to STDERR_FILE.
start_program() { # FOLDER STATUS_FILE [STDERR_FILE]
    rm -f "$2"
    (cd "$1" && "$wine" ./KUVENTA20Lite.exe > /dev/null 2> "${3:-/dev/null}"
        echo $? > "$2") &
}

# Waits up to 60 s for the status a program run left in FILE and prints it.
status_of() {
    local deadline=$((SECONDS + 60))
    while [ ! -s "$1" ] && [ $SECONDS -lt $deadline ]; do sleep 0.1; done
    cat "$1" 2>/dev/null || echo none
}

# A Linux path as Wine's Z: drive names it.
windows_path() { printf 'Z:%s' "${1//\//\\}"; }

# Firebird's tools for the file: Firebird 2.5's own for a file of its structure ($tools25,
# which the fixture links).
older() { [ "$(od -An -j18 -N2 -tx1 "$1" | tr -d ' ')" = 0b80 ]; }
isql25() { FIREBIRD=$tools25/../engine FIREBIRD_LOCK=$work/locks "$tools25/isql" -b -q -ch UTF8 "$@"; }
isql_for() { # DATABASE ARGS...: isql of the engine whose structure DATABASE has
    local database=$1
    shift
    if [ -f "$database" ] && older "$database"; then
        isql25 "$@"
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
column_of() { # DATABASE COLUMN: the configuration row's COLUMN as Linux's isql reads it
    printf "CONNECT '%s' USER 'SYSDBA';\nSET LIST ON;\nSELECT %s FROM CFG_SISTEMA;\n" "$1" "$2" |
        isql_for "$1" | sed -n "s/^$2 *//p"
}

# Every column of the configuration row as the bytes stored, one "NAME HEX" a line.
row_bytes() {
    local columns="" c
    for c in ENTIDAD ORGANISMO LUGAR_DE_EXPEDICION CICLO F_EST_INICIAL CCT NOM_ESCUELA \
        NOM_DIRECTOR NOM_PROFESOR CVE_GRADO CVE_GRUPO CVE_TURNO ID_GRUPO; do
        columns+="${columns:+, }CAST($c AS VARCHAR(200) CHARACTER SET OCTETS) AS $c"
    done
    printf "CONNECT '%s' USER 'SYSDBA';\nSET LIST ON;\nSELECT %s FROM CFG_SISTEMA;\n" \
        "$1" "$columns" | isql_for "$1" | parse row
}

# A copy of the Windows folder at FOLDER, and with it what else is named: test programs or
# tools of the build (tests/engine_probe.exe).
folder_copy() { # FOLDER [FILE...]
    local folder=$1
    shift
    rm -rf "$folder"
    cp -r "$dir/dist/KUVENTA20Lite" "$folder"
    local file
    for file in "$@"; do cp "$dir/$file" "$folder/"; done
}

# A new prefix at $WINEPREFIX, made without Wine's .NET and browser engines (it would offer
# to fetch them), and ended.
new_prefix() {
    WINEDLLOVERRIDES="mscoree,mshtml=" "$wine" wineboot --init 2> /dev/null
    stop_wine
}

# The set-up, as a school's technician runs it (/S).
setup=$dir/dist/KUVENTA20Lite-instalar.exe
run_to_end() { # PROGRAM ARGUMENT...: its status, once every process of the prefix has ended
    local status=0
    "$wine" "$@" > /dev/null 2>&1 || status=$?
    "$wineserver" -w
    echo "$status"
}
