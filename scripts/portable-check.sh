#!/usr/bin/env bash
# Proves that the portable folder runs where neither Qt nor Firebird is installed, under an
# ordinary account: the archive made by scripts/bundle.sh is unpacked by user nobody, and
# the program is started in a mount namespace where the system's Qt, Firebird and ICU
# libraries and the Firebird folders are hidden. Under a display of its own it must show
# its main window with the sample school's name (read through the accessibility tree, as a
# screen reader would), with every Qt, Firebird and ICU library mapped from the folder,
# and end with status 0 on SIGTERM. Needs root (for the namespace); run scripts/bundle.sh
# first. Leaves nothing behind outside its own temporary folder.
set -euo pipefail
cd "$(dirname "$0")/.."
check=$PWD/scripts/main-window-shown.py
school="ESC. PRIM. BENITO JUÁREZ GARCÍA"

# A display, a session bus with the accessibility bus, and the reader.
scripts/install-deps.sh xvfb dbus at-spi2-core python3-pyatspi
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
mkdir "$work/s"
chown nobody:nogroup "$work/s"
install -m 644 "$check" "$work/main-window-shown.py"
cat > "$work/session.sh" <<'SESSION'
Xvfb -displayfd 3 -nolisten tcp -screen 0 1280x1024x24 3> "$work/s/display" 2> "$work/s/xvfb.txt" &
xvfb=$!
for _ in $(seq 1 300); do [ -s "$work/s/display" ] && break; sleep 0.1; done
export DISPLAY=:$(cat "$work/s/display")
/usr/libexec/at-spi-bus-launcher --launch-immediately &
QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$folder/KUVENTA20Lite" > "$work/s/out.txt" 2>&1 &
program=$!
echo $program > "$work/s/pid"
if /usr/bin/python3 "$work/main-window-shown.py" "$school" 60 >> "$work/s/out.txt" 2>&1; then
    touch "$work/s/up"
else
    touch "$work/s/down"
fi
code=0
wait $program || code=$?
echo $code > "$work/s/status"
kill $xvfb
SESSION

export folder work school
unshare --mount --propagation private bash -euo pipefail -c '
    arch=$(gcc -print-multiarch 2>/dev/null || echo x86_64-linux-gnu)
    libs=/usr/lib/$arch
    # The system library folder without Qt, Firebird, ICU and what only Qt brings.
    stage=$work/stage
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
        work=$work folder=$folder school="$school" \
        dbus-run-session -- bash "$work/session.sh" &
    session=$!
    # Polled with deadlines: the window comes when the engine has the database open.
    for _ in $(seq 1 900); do
        [ -e "$work/s/up" ] || [ -e "$work/s/down" ] || [ -e "$work/s/status" ] && break
        sleep 0.1
    done
    status=0
    if [ ! -e "$work/s/up" ]; then
        echo "the main window did not show the school" >&2
        cat "$work/s/out.txt" >&2
        kill -TERM "$(cat "$work/s/pid" 2>/dev/null)" 2>/dev/null || true
        wait $session || true
        exit 1
    fi
    pid=$(cat "$work/s/pid")
    if ! ls -l /proc/$pid/fd 2>/dev/null | grep -q "$folder/KUVENTA20.GDB"; then
        echo "the program did not open the sample database" >&2; status=1
    fi
    maps=$(awk "{print \$6}" /proc/$pid/maps | grep "\.so" | sort -u)
    echo "$maps" > "$work/maps.txt"
    for name in libQt6Core libQt6Gui libQt6Widgets libQt6XcbQpa libqxcb libfbclient \
                libEngine12 libicuuc libicui18n libicudata libtommath; do
        echo "$maps" | grep -q "/$name[.-]" || { echo "$name was not loaded" >&2; status=1; }
    done
    strays=$(echo "$maps" | grep -E "/lib(Qt6|qxcb|qoffscreen|fbclient|Engine12|fbintl|icu|tommath|ib_util)" |
             grep -v "^$folder/" || true)
    if [ -n "$strays" ]; then
        echo "loaded from outside the folder:" >&2; echo "$strays" >&2; status=1
    fi
    kill -TERM $pid
    for _ in $(seq 1 300); do [ -s "$work/s/status" ] && break; sleep 0.1; done
    if [ ! -s "$work/s/status" ]; then
        echo "the program did not end on SIGTERM" >&2; kill -KILL $pid; status=1
    elif [ "$(cat "$work/s/status")" != 0 ]; then
        echo "the program ended with status $(cat "$work/s/status")" >&2; status=1
    fi
    wait $session || true
    if [ $status -ne 0 ]; then cat "$work/s/out.txt" >&2; exit 1; fi
    cat "$work/s/out.txt" | grep "^main window shown" || true
    echo "portable folder: ran as nobody with system Qt and Firebird hidden, every library from the folder:"
    grep "^$folder/" "$work/maps.txt" | sed "s|^$folder/|  |"
'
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
