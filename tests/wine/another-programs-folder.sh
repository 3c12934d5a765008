# The set-up aimed at another program's folder: a folder of its own inside it; where that
# one too holds another's files, nothing at all. The other program's files stay byte for
# byte through the install and the uninstall. (/D= takes no quotes, and Wine quotes an
# argument with blanks: names without them.)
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
status=$(run_to_end "$setup" /S '/D=C:\OtroPrograma')
[ "$status" = 0 ] || fail "the set-up aimed at another program's folder ended with status $status"
own="$WINEPREFIX/drive_c/OtroPrograma/KUVENTA20Lite"
[ -f "$own/KUVENTA20Lite.exe" ] || fail "aimed at another program's folder, no program in a folder of its own"
[ "$(tree_sums "$WINEPREFIX/drive_c/OtroPrograma" | grep -v ' \./KUVENTA20Lite/')" = "$other_before" ] ||
    fail "the set-up changed another program's files"
status=$(run_to_end "$own/desinstalar.exe" /S)
[ "$status" = 0 ] || fail "the uninstaller in a folder of its own ended with status $status"
[ "$(tree_sums "$WINEPREFIX/drive_c/OtroPrograma" | grep -v ' \./KUVENTA20Lite/')" = "$other_before" ] ||
    fail "the uninstaller changed another program's files"
[ ! -e "$own/KUVENTA20Lite.exe" ] || fail "the uninstaller left the program in its own folder"
foreign "$WINEPREFIX/drive_c/DosProgramas"
foreign "$WINEPREFIX/drive_c/DosProgramas/KUVENTA20Lite"
both_before=$(tree_sums "$WINEPREFIX/drive_c/DosProgramas")
status=$(run_to_end "$setup" /S '/D=C:\DosProgramas')
[ "$status" = 3 ] || fail "the set-up aimed at two programs' folders ended with status $status"
[ "$(tree_sums "$WINEPREFIX/drive_c/DosProgramas")" = "$both_before" ] ||
    fail "the set-up changed the files of a folder it refused"
passed "the set-up aimed at another program's folder installed into a folder of its own," \
    "refused where that too was another's, and left the other program's files byte for byte" \
    "through an uninstall"
