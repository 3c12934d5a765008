# A database the Windows engine made (the Windows build of makedb), read on Linux.
folder_copy "$work/made" tools/makedb.exe
rm "$work/made/KUVENTA20.GDB"
(cd "$work/made" && "$wine" ./makedb.exe KUVENTA20.GDB > /dev/null 2>&1) ||
    fail "the Windows makedb failed"
"$wineserver" -w
gfix_clean "$work/made/KUVENTA20.GDB" || fail "gfix -v -full found errors in Windows' database"
school=$(column_of "$work/made/KUVENTA20.GDB" NOM_ESCUELA)
[ "$school" = "ESC. PRIM. BENITO JUÁREZ GARCÍA" ] ||
    fail "Linux reads the school of Windows' database as \"$school\""
passed "a database the Windows engine made opens on Linux"
