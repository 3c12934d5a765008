# The set-up, silent (/S), in a new prefix of its own with its own home folder, which Wine
# makes the desktop: installed for the user with shortcuts and an uninstall entry, the
# program starts from there, nothing changes while it runs, and her database and settings
# survive an update and an uninstall byte for byte.
uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\KUVENTA20Lite'
version=$(sed -n 's/^!define VERSION "\(.*\)"$/\1/p' "$dir/resources/windows/setup-build.nsh")
# How the installed folder differs from the one the set-up was made from.
installed_differs() {
    { diff -rq "$dir/dist/KUVENTA20Lite" "$installed" || true; } |
        grep -vxF -e "Only in $installed: desinstalar.exe" -e "Only in $installed: firebird.log"
}
# The same, apart from her data.
program_differs() { installed_differs | grep -vE '(KUVENTA20\.GDB|Config\.Ini) differ$'; }
# Her data, as bytes.
data_sums() { (cd "$installed" && sha256sum KUVENTA20.GDB Config.Ini); }

status=$(run_to_end "$setup" /S)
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
entry=$("$wine" reg query "$uninstall_key" 2>/dev/null | tr -d '\r' | parse registry)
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
start_program "$installed" "$work/installed"
program=$!
if main=$(main_window); then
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
    fail "the installed program showed no main window (windows: $(shown))"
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
status=$(run_to_end "$setup" /S)
[ "$status" = 0 ] || fail "the second set-up ended with status $status"
differences=$(program_differs) &&
    fail "the second set-up left the program as:"$'\n'"$differences"
[ "$(data_sums)" = "$marked" ] || fail "the second set-up changed her data"

# Without "_?=" the uninstaller runs from a copy of itself and returns at once.
status=$(run_to_end "$installed/desinstalar.exe" /S)
[ "$status" = 0 ] || fail "the uninstaller ended with status $status"
left=$(cd "$installed" && find . -mindepth 1 | LC_ALL=C sort | tr '\n' ' ')
[ "$left" = "./Config.Ini ./KUVENTA20.GDB " ] || fail "the uninstall left: $left"
[ "$(data_sums)" = "$marked" ] || fail "the uninstall changed her data"
for shortcut in "$HOME/KUVENTA-20.lnk" "$start_menu/KUVENTA-20.lnk"; do
    [ ! -e "$shortcut" ] || fail "the uninstall left ${shortcut#$work/}"
done
"$wine" reg query "$uninstall_key" > /dev/null 2>&1 && fail "the uninstall left its entry"
teacher=$(column_of "$installed/KUVENTA20.GDB" NOM_PROFESOR)
[ "$teacher" = "MAESTRA DE LA PRUEBA" ] || fail "after the uninstall the teacher is \"$teacher\""
gfix_clean "$installed/KUVENTA20.GDB" || fail "after the uninstall gfix -v -full found errors"
passed "the set-up installed for the user with its shortcuts and entry, the program started," \
    "nothing changed while it ran, and her data survived an update and an uninstall byte for" \
    "byte"
