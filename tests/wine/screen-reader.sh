# What a screen reader gets. Wine has no UI Automation client; a stand-in for Windows'
# uiautomationcore.dll, loaded by the program alone, takes Qt's own providers inside the
# program and writes the elements of a window when uia_walk asks, and every event raised:
# the main window's focused button, every general data field by its label's name with its
# value, Tab's focus through them to "REGISTRAR los datos", a grade picked from its list
# and told once, the box with OK focused.
reader=$work/reader
folder_copy "$reader" tests/uia_walk.exe
# Qt loads the core from the system folder only: ours goes there (the prefix is this
# scenario's own), and only the program is told to take it.
cp "$dir/tests/uiautomationcore.dll" "$WINEPREFIX/drive_c/windows/system32/uiautomationcore.dll"
heard=$reader/uia.log
LANG=es_MX.UTF-8 KUVENTA_UIA_LOG=$(windows_path "$heard") WINEDLLOVERRIDES=uiautomationcore=n \
    start_program "$reader" "$work/reader.status"
# The elements of the window named TITLE, one a line without indentation, as last walked.
walked() {
    (cd "$reader" && "$wine" ./uia_walk.exe "$1" 2> /dev/null) || { echo "(no answer)"; return; }
    parse walk "$heard" "$1"
}
# The names that took the focus after the last walk of TITLE, one a line.
focused_after() { parse focused-after "$heard" "$1"; }
# Fails unless the walk holds an element whose line starts with WANT (then a state, or ends).
holds() {
    parse holds "$2" <<< "$1" || fail "a screen reader does not get: $2"$'\n'"in the walk:"$'\n'"$1"
}
if main=$(main_window); then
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
        moves=$(parse focus-moves <<< "$picked")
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
            fail "with a screen reader, no box after registering (windows: $(shown))"
        fi
    else
        fail "with a screen reader, \"Mis Datos GENERALES\" opened no window"
    fi
    keys "$main" alt+F4
    status=$(status_of "$work/reader.status")
    [ "$status" = 0 ] || fail "with a screen reader, the program ended with status $status"
else
    fail "with a screen reader, no main window (windows: $(shown))"
fi
passed "a screen reader gets every field of the general data by its label's name with its" \
    "value, the focus through them to \"REGISTRAR los datos\", a grade picked from its list" \
    "told once, the box's text with OK focused, and the main window's focused button"
