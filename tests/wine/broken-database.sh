# A start on a broken database: the box, and the cause, with the database's own name, in
# the failure log beside it.
broken="$work/Año Ω roto"
folder_copy "$broken"
printf '%01024d' 0 | dd of="$broken/KUVENTA20.GDB" conv=notrunc status=none
start_program "$broken" "$work/broken"
if error=$(wait_window '^Error$'); then
    text=$(box_text "$error")
    [ "$text" = "$(box Error "Imposible Acceder a la Información")" ] ||
        fail "a broken database's box says: $text"
    keys "$error" Return
else
    fail "a broken database showed no box (windows: $(shown))"
fi
status=$(status_of "$work/broken")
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
passed "a broken database's cause is in the log: ${log#*: }"
