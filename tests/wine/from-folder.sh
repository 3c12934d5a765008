# The program from a copy of its folder, sourced by the scenarios that run it so: on a
# database made on Linux (WIN1252, the school "ESCUELA NIÑOS HÉROES"), the main window comes
# up; a second start gets one "Error" box and ends with status 0 while the first goes on;
# "Mis Datos GENERALES" opens from the keyboard, where a new cycle and the director "ANA
# PEÑA" are typed and registered: "El registro de datos fue EXITOSO"; closing the main
# window ends the program with status 0. Linux then reads the row back: what was typed in
# WIN1252's bytes, every other column byte for byte as it was, and gfix -v -full clean.
# Boxes are read with Ctrl+C, which copies a Windows message box's text. Screenshots go to
# build-windows/screenshots/.
ddl=$("$source_dir/build/tools/makedb" --ddl)
cycle=2027-2028
director="ANA PEÑA"

# Another program on the same engine with the engine's default lock folder, as a school's
# other Firebird programs have; it holds its attachment until released.
other=$work/other
start_other() {
    [ -d "$other" ] || folder_copy "$other" tests/engine_probe.exe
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

# from_folder NAME MAKER OTHER: the run from the folder NAME, on a database MAKER makes
# (isql, or isql25 for a school's older file, structure 11, which the folder's 2.5 engine
# must open and leave of that structure), with another program on the engine attached
# before ours (OTHER "before"), after it ("after") or none ("none"). Beside a folder whose
# name has an Ω stands the name Windows' best-fit letters make of it, holding a copy whose
# database must stay as it was.
from_folder() {
    local name=$1 maker=$2 other_when=$3
    local folder=$work/$name
    folder_copy "$folder"
    local database=$folder/KUVENTA20.GDB
    rm "$database"
    $maker <<SQL
CREATE DATABASE '$database' USER 'SYSDBA' PAGE_SIZE 8192 DEFAULT CHARACTER SET WIN1252;
$ddl
INSERT INTO CFG_SISTEMA VALUES ('CHIAPAS', 'SECRETARÍA DE EDUCACIÓN', 'TUXTLA GUTIÉRREZ',
    '2026-2027', '2026-09-30', '07DPR0123K', 'ESCUELA NIÑOS HÉROES', 'MARÍA LÓPEZ',
    'JOSÉ RUIZ', 3, 'B', '1', '3B1');
COMMIT;
SQL
    local before
    before=$(row_bytes "$database")
    local lookalike=$work/${name//Ω/O} lookalike_sum=""
    if [ "$lookalike" != "$folder" ]; then
        rm -rf "$lookalike"
        cp -r "$folder" "$lookalike"
        lookalike_sum=$(sha256sum < "$lookalike/KUVENTA20.GDB")
    fi
    new_display
    [ "$other_when" != before ] || start_other "other program first"
    start_program "$folder" "$work/first"
    local first=$! main
    if ! main=$(main_window); then
        fail "from \"$name\": no main window (windows: $(shown))"
        stop_wine
        wait "$first" || true
        return
    fi
    import -window root "$dir/screenshots/$name - main.png"
    [ "$other_when" != after ] || start_other "other program after ours"

    # A second start on the same folder: one box, and the first goes on.
    start_program "$folder" "$work/second"
    local error windows text status
    if error=$(wait_window '^Error$'); then
        windows=$(shown)
        [ "$windows" = "Error|[KUVENTA-20]_Ternuvial|" ] ||
            fail "from \"$name\": with a second start, windows shown: $windows"
        text=$(box_text "$error")
        [ "$text" = "$(box Error "Imposible Acceder a la Información")" ] ||
            fail "from \"$name\": the second start's box says: $text"
        import -window root "$dir/screenshots/$name - second start.png"
        keys "$error" Return
        status=$(status_of "$work/second")
        [ "$status" = 0 ] || fail "from \"$name\": the second start ended with status $status"
    else
        fail "from \"$name\": a second start showed no box (windows: $(shown))"
    fi

    # From the keyboard only: the general data, a new cycle and director, registered.
    keys "$main" space
    local form information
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
            fail "from \"$name\": no box after registering (windows: $(shown))"
        fi
    else
        fail "from \"$name\": \"Mis Datos GENERALES\" opened no window"
    fi
    keys "$main" alt+F4
    status=$(status_of "$work/first")
    if [ "$status" != 0 ]; then
        fail "from \"$name\": ended with status $status (windows: $(shown))"
        "$wineserver" -k 2>/dev/null || true
    fi
    wait "$first" || true
    [ "$other_when" = none ] || release_other "from \"$name\""
    "$wineserver" -w

    # What Linux reads: what was typed, in the column's set, and nothing else changed.
    local expected after
    expected=$(parse registered "$cycle" "$director" <<< "$before")
    after=$(row_bytes "$database")
    if ! [ -n "$before" ] || [ "$after" != "$expected" ]; then
        fail "from \"$name\": the row holds"$'\n'"$after"$'\n'"instead of"$'\n'"$expected"
    fi
    gfix_clean "$database" || fail "from \"$name\": gfix -v -full found errors"
    [ "$maker" = isql ] || older "$database" ||
        fail "from \"$name\": the older file no longer has structure 11"
    [ -z "$lookalike_sum" ] || [ "$(sha256sum < "$lookalike/KUVENTA20.GDB")" = "$lookalike_sum" ] ||
        fail "from \"$name\": the database of \"$(basename "$lookalike")\" changed"
}
