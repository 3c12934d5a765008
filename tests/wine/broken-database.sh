# A start on a broken database: the box, and the cause, with the database's own name, in
# the failure log beside it. In a folder the ANSI code page spells, the engine's words name
# it in that code page (and in capitals), read as such: "AÑO", never "A\xd1O" taken for UTF-8.
for broken in "$work/Año Ω roto" "$work/Escuela Año roto"; do
    folder_copy "$broken"
    printf '%01024d' 0 | dd of="$broken/KUVENTA20.GDB" conv=notrunc status=none
    start_program "$broken" "$broken.status"
    if error=$(wait_window '^Error$'); then
        text=$(box_text "$error")
        [ "$text" = "$(box Error "Imposible Acceder a la Información")" ] ||
            fail "a broken database's box says: $text"
        keys "$error" Return
    else
        fail "a broken database showed no box (windows: $(shown))"
    fi
    status=$(status_of "$broken.status")
    [ "$status" = 0 ] || fail "on a broken database the program ended with status $status"
    "$wineserver" -w
    # One line in UTF-8 for Notepad (a byte-order mark first): the date, the program, the
    # database as Windows names it, and the engine's words.
    log=$(tail -c +4 "$broken/KUVENTA20Lite.log" 2>/dev/null | tr -d '\r' || true)
    mark=$(head -c 3 "$broken/KUVENTA20Lite.log" 2>/dev/null | od -An -tx1 | tr -d ' \n')
    expected="KUVENTA20Lite: $(windows_path "$broken")\\KUVENTA20.GDB: "
    cause=${log#*"$expected"}
    if [ "$mark" != efbbbf ] || [ "$(echo "$log" | wc -l)" -ne 1 ] || [ "$cause" = "$log" ] ||
        [[ "$cause" != *"not a valid database"* ]]; then
        fail "the failure log beside a broken database holds:"$'\n'"$log"$'\n'"not a line with: $expected"
    fi
    if [[ "$broken" != *Ω* && "${cause^^}" != *"ESCUELA AÑO ROTO"* ]]; then
        fail "the engine's words in the log do not name the folder as it is: $cause"
    fi
    passed "a broken database's cause is in the log: ${log#*: }"
done
