#!/usr/bin/env bash
# Proves that the portable folder runs where neither Qt nor Firebird is installed, under an
# ordinary account: the archive made by scripts/bundle.sh is unpacked by user nobody, and
# the program is started in a mount namespace where the system's Qt, Firebird and ICU
# libraries and the Firebird folders are hidden. Under a display of its own it must show
# its main window with the sample school's name (read through the accessibility tree, as a
# screen reader would), with every Qt, Firebird and ICU library mapped from the folder;
# registered, driven by accessible names only (scripts/register-by-name.py): a cycle and a
# director with an accent typed into "Mis Datos GENERALES" and "REGISTRAR los datos"
# answered by "El registro de datos fue EXITOSO", read back from the file as bytes; the
# student window opened without a missing accessible child; and end with status 0 on
# SIGTERM. The same check on a copy of the folder whose database refuses the update must
# fail on the registration, or the check is no check; and on a copy holding an older file
# made by Firebird 2.5, which opens with the folder's 2.5 engine and keeps its structure. Needs root (for the namespace); run
# scripts/bundle.sh first. Leaves nothing behind outside its own temporary folder.
set -euo pipefail
cd "$(dirname "$0")/.."
check=$PWD/scripts/main-window-shown.py
register=$PWD/scripts/register-by-name.py
school="ESC. PRIM. BENITO JUÁREZ GARCÍA"
cycle=2027-2028
director="ana peña"

# A display, a session bus with the accessibility bus, and the reader.
scripts/install-deps.sh xvfb dbus at-spi2-core python3-pyatspi firebird3.0-utils
archive=$PWD/build/dist/KUVENTA20Lite.tar.gz
[ -f "$archive" ] || { echo "no $archive: run scripts/bundle.sh" >&2; exit 1; }

work=$(mktemp -d)
shared_made=""
trap 'rm -rf "$work"; if [ -n "$shared_made" ]; then rm -rf /tmp/firebird; fi' EXIT
chmod 755 "$work"
mkdir "$work/home"
chown nobody:nogroup "$work/home"
# The clone may sit where nobody cannot reach (a private temporary folder, root's home).
install -m 644 "$archive" "$work/KUVENTA20Lite.tar.gz"
setpriv --reuid=nobody --regid=nogroup --clear-groups \
    tar -xzf "$work/KUVENTA20Lite.tar.gz" -C "$work/home"
folder=$work/home/KUVENTA20Lite

# The shared lock folder, as root leaves it after using the engine; gone again at the end
# when it was not there before.
if [ ! -e /tmp/firebird ]; then
    mkdir /tmp/firebird
    shared_made=1
fi

# Everything nobody's session writes stays in the check's folder.
mkdir -m 1777 "$work/tmp"
install -m 644 "$check" "$work/main-window-shown.py"
install -m 644 "$register" "$work/register-by-name.py"
cat > "$work/session.sh" <<'SESSION'
Xvfb -displayfd 3 -nolisten tcp -screen 0 1280x1024x24 3> "$s/display" 2> "$s/xvfb.txt" &
xvfb=$!
for _ in $(seq 1 300); do [ -s "$s/display" ] && break; sleep 0.1; done
export DISPLAY=:$(cat "$s/display")
/usr/libexec/at-spi-bus-launcher --launch-immediately &
QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$folder/KUVENTA20Lite" > "$s/out.txt" 2>&1 &
program=$!
echo $program > "$s/pid"
if /usr/bin/python3 "$work/main-window-shown.py" "$school" 60 >> "$s/out.txt" 2>&1; then
    if /usr/bin/python3 "$work/register-by-name.py" "$cycle" "$director" 60 >> "$s/out.txt" 2>&1; then
        touch "$s/registered"
    fi
    touch "$s/up"
else
    touch "$s/down"
fi
code=0
wait $program || code=$?
echo $code > "$s/status"
kill $xvfb
SESSION

# Runs FOLDER's program in a namespace where the system's libraries are hidden, as nobody,
# with the state in STATE; 0 when everything held, 3 when only the registration failed.
# The engine its database needs is loaded, and not the other: Firebird 3's by default,
# Firebird 2.5's with ENGINE 2.5.
run_folder() {
    folder=$1 s=$2
    if [ "${3:-}" = 2.5 ]; then
        engine_libraries=libfbembed other_engine="libfbclient libEngine12"
    else
        engine_libraries="libfbclient libEngine12 libtommath" other_engine=libfbembed
    fi
    mkdir "$s"
    chown nobody:nogroup "$s"
    export folder work school s cycle director engine_libraries other_engine
    unshare --mount --propagation private bash -euo pipefail -c '
        arch=$(gcc -print-multiarch 2>/dev/null || echo x86_64-linux-gnu)
        libs=/usr/lib/$arch
        # The system library folder without Qt, Firebird, ICU and what only Qt brings.
        stage=$s-stage
        cp -al "$libs" "$stage" 2>/dev/null || cp -a "$libs" "$stage"
        rm -rf "$stage"/qt6 "$stage"/firebird "$stage"/libQt6* "$stage"/libfbclient* \
            "$stage"/libtommath* "$stage"/libib_util* "$stage"/libicu* \
            "$stage"/libdouble-conversion* "$stage"/libb2.* "$stage"/libpcre2-16* \
            "$stage"/libmd4c* "$stage"/libxkbcommon*
        mount --bind "$stage" "$libs"
        for dir in /etc/firebird /usr/share/firebird /var/lib/firebird; do
            [ -d "$dir" ] && mount -t tmpfs none "$dir"
        done
        if ls "$libs"/libQt6Core* "$libs"/libfbclient* "$libs"/firebird >/dev/null 2>&1; then
            echo "the system libraries are not hidden" >&2; exit 1
        fi
    
        setpriv --reuid=nobody --regid=nogroup --clear-groups \
            env -i PATH=/usr/bin:/bin HOME=$work/home LANG=C.UTF-8 TMPDIR=$work/tmp \
            work=$work folder=$folder school="$school" s=$s cycle=$cycle director="$director" \
            dbus-run-session -- bash "$work/session.sh" &
        session=$!
        # Polled with deadlines: the window comes when the engine has the database open.
        for _ in $(seq 1 900); do
            [ -e "$s/up" ] || [ -e "$s/down" ] || [ -e "$s/status" ] && break
            sleep 0.1
        done
        status=0
        if [ ! -e "$s/up" ]; then
            echo "the main window did not show the school" >&2
            cat "$s/out.txt" >&2
            kill -TERM "$(cat "$s/pid" 2>/dev/null)" 2>/dev/null || true
            wait $session || true
            exit 1
        fi
        pid=$(cat "$s/pid")
        if ! ls -l /proc/$pid/fd 2>/dev/null | grep -q "$folder/KUVENTA20.GDB"; then
            echo "the program did not open the sample database" >&2; status=1
        fi
        maps=$(awk "{print \$6}" /proc/$pid/maps | grep "\.so" | sort -u)
        echo "$maps" > "$work/maps.txt"
        for name in libQt6Core libQt6Gui libQt6Widgets libQt6XcbQpa libqxcb libicuuc libicui18n \
                    libicudata $engine_libraries; do
            echo "$maps" | grep -q "/$name[.-]" || { echo "$name was not loaded" >&2; status=1; }
        done
        for name in $other_engine; do
            ! echo "$maps" | grep -q "/$name[.-]" || { echo "$name was loaded too" >&2; status=1; }
        done
        strays=$(echo "$maps" | grep -E "/lib(Qt6|qxcb|qoffscreen|fbclient|fbembed|Engine12|fbintl|icu|tommath|ib_util)" |
                 grep -v "^$folder/" || true)
        if [ -n "$strays" ]; then
            echo "loaded from outside the folder:" >&2; echo "$strays" >&2; status=1
        fi
        if grep -q "Cannot create accessible child interface" "$s/out.txt"; then
            echo "an accessible child was asked for that does not exist" >&2; status=1
        fi
        kill -TERM $pid
        for _ in $(seq 1 300); do [ -s "$s/status" ] && break; sleep 0.1; done
        if [ ! -s "$s/status" ]; then
            echo "the program did not end on SIGTERM" >&2; kill -KILL $pid; status=1
        elif [ "$(cat "$s/status")" != 0 ]; then
            echo "the program ended with status $(cat "$s/status")" >&2; status=1
        fi
        wait $session || true
        if [ $status -ne 0 ]; then cat "$s/out.txt" >&2; exit 1; fi
        # Last: the one fault a folder whose registration fails must show.
        if [ ! -e "$s/registered" ]; then
            echo "the registration did not succeed:" >&2; cat "$s/out.txt" >&2; exit 3
        fi
        cat "$s/out.txt" | grep "^main window shown" || true
        echo "portable folder: ran as nobody with system Qt and Firebird hidden, every library from the folder:"
        grep "^$folder/" "$work/maps.txt" | sed "s|^$folder/|  |"
    '
}

isql() { FIREBIRD_LOCK=$work/locks isql-fb -b -q -ch UTF8 "$@"; }
mkdir "$work/locks"

run_folder "$folder" "$work/s"
# What the file holds: the typed letters in capitals, as UTF-8 (the sample declares no set).
row=$(printf "CONNECT '%s' USER 'SYSDBA';\nSET LIST ON;\nSELECT CAST(CICLO AS VARCHAR(40) CHARACTER SET OCTETS) AS C, CAST(NOM_DIRECTOR AS VARCHAR(240) CHARACTER SET OCTETS) AS D FROM CFG_SISTEMA;\n" \
    "$folder/KUVENTA20.GDB" | isql | awk 'NF == 2 { print $2 }' | tr '\n' ' ')
hex() { printf '%s' "$1" | od -An -v -tx1 | tr -d ' \n' | tr '[:lower:]' '[:upper:]'; }
expected="$(hex "$cycle") $(hex "ANA PEÑA") "
[ "$row" = "$expected" ] || { echo "the file holds $row instead of $expected" >&2; exit 1; }
echo "portable folder: registered by accessible names, read back as bytes: $row"

# A folder whose database refuses the update: the check must fail, on the registration.
broken=$work/home/broken
setpriv --reuid=nobody --regid=nogroup --clear-groups cp -a "$folder" "$broken"
isql <<EOF
CONNECT '$broken/KUVENTA20.GDB' USER 'SYSDBA';
CREATE EXCEPTION NO_REGISTRA 'no se registra';
SET TERM ^;
CREATE TRIGGER NO_REGISTRA FOR CFG_SISTEMA BEFORE UPDATE AS BEGIN EXCEPTION NO_REGISTRA; END^
SET TERM ;^
COMMIT;
EOF
chown nobody:nogroup "$broken/KUVENTA20.GDB"
status=0
run_folder "$broken" "$work/s2" > "$work/broken.txt" 2>&1 || status=$?
if [ "$status" -ne 3 ]; then
    echo "on a folder whose registration fails, the check ended with $status, not 3:" >&2
    cat "$work/broken.txt" >&2
    exit 1
fi
echo "portable folder: the check fails on a folder whose registration fails, as it must:" \
    "$(grep "the registration's box" "$work/broken.txt" | head -1)"
folder=$work/home/KUVENTA20Lite

# A school's older file, made by Firebird 2.5 (on-disk structure 11): it opens with the
# folder's 2.5 engine, registers, and stays a file of that structure that 2.5 validates.
old=$work/home/old
setpriv --reuid=nobody --regid=nogroup --clear-groups cp -a "$folder" "$old"
rm "$old/KUVENTA20.GDB"
FIREBIRD_LOCK=$work/locks build/tools/makedb --ods11 "$old/KUVENTA20.GDB" > /dev/null
chown nobody:nogroup "$old/KUVENTA20.GDB"
ods() { od -An -j18 -N2 -tx1 "$1" | tr -d ' '; }
[ "$(ods "$old/KUVENTA20.GDB")" = 0b80 ] || { echo "the older file is not of structure 11" >&2; exit 1; }
run_folder "$old" "$work/s3" 2.5
tools25=$(scripts/firebird-2.5.sh ${KUVENTA_FIREBIRD25_ARCHIVE:+"$KUVENTA_FIREBIRD25_ARCHIVE"})/tools
isql25() { FIREBIRD=$old/firebird-2.5 FIREBIRD_LOCK=$work/locks "$tools25/isql" -b -q "$@"; }
row=$(printf "CONNECT '%s' USER 'SYSDBA';\nSET LIST ON;\nSELECT CAST(CICLO AS VARCHAR(40) CHARACTER SET OCTETS) AS C, CAST(NOM_DIRECTOR AS VARCHAR(240) CHARACTER SET OCTETS) AS D FROM CFG_SISTEMA;\n" \
    "$old/KUVENTA20.GDB" | isql25 | awk 'NF == 2 { print $2 }' | tr '\n' ' ')
[ "$row" = "$expected" ] || { echo "the older file holds $row instead of $expected" >&2; exit 1; }
[ "$(ods "$old/KUVENTA20.GDB")" = 0b80 ] || { echo "the older file changed its structure" >&2; exit 1; }
checked=$(FIREBIRD=$old/firebird-2.5 FIREBIRD_LOCK=$work/locks "$tools25/gfix" -v -full \
    -user SYSDBA "$old/KUVENTA20.GDB" 2>&1) && [ -z "$checked" ] ||
    { echo "Firebird 2.5's gfix on the older file: $checked" >&2; exit 1; }
echo "portable folder: an older file (structure 11) opened with the folder's Firebird 2.5," \
    "registered by accessible names, read back as bytes ($row), still structure 11, gfix clean"

# The menu entry, added for the user who unpacked the folder, starts the program there.
setpriv --reuid=nobody --regid=nogroup --clear-groups env HOME="$work/home" \
    XDG_DATA_HOME="$work/home/data" sh "$folder/instalar-menu.sh" > /dev/null
entry=$work/home/data/applications/kuventa20lite.desktop
grep -qx "Exec=\"$folder/KUVENTA20Lite\"" "$entry" || { cat "$entry"; exit 1; }
grep -qx "StartupWMClass=KUVENTA20Lite" "$entry" || { cat "$entry"; exit 1; }
for size in 16 32 48 64 128 256; do
    [ -s "$work/home/data/icons/hicolor/${size}x${size}/apps/kuventa20lite.png" ] ||
        { echo "menu icon ${size}x${size} missing" >&2; exit 1; }
done
echo "portable folder: $(du -sh "$folder" | cut -f1) unpacked, archive $(du -sh "$archive" | cut -f1)"
