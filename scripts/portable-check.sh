#!/usr/bin/env bash
# Proves that the portable folder runs where neither Qt nor Firebird is installed, under an
# ordinary account: the archive made by scripts/bundle.sh is unpacked by user nobody, and
# the program is started in a mount namespace where the system's Qt, Firebird and ICU
# libraries and the Firebird folders are hidden. It must open the sample database with
# every Qt, Firebird and ICU library mapped from the folder, and end cleanly on SIGTERM.
# Needs root (for the namespace); run scripts/bundle.sh first.
set -euo pipefail
cd "$(dirname "$0")/.."
archive=$PWD/build/dist/KUVENTA20Lite.tar.gz
[ -f "$archive" ] || { echo "no $archive: run scripts/bundle.sh" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"
mkdir "$work/home"
chown nobody:nogroup "$work/home"
# The clone may sit where nobody cannot reach (a private temporary folder, root's home).
install -m 644 "$archive" "$work/KUVENTA20Lite.tar.gz"
setpriv --reuid=nobody --regid=nogroup --clear-groups \
    tar -xzf "$work/KUVENTA20Lite.tar.gz" -C "$work/home"
folder=$work/home/KUVENTA20Lite

# The shared lock folder, as root leaves it after using the engine.
mkdir -p /tmp/firebird

export folder work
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

    env -i PATH=/usr/bin:/bin HOME=$work/home LANG=C.UTF-8 QT_QPA_PLATFORM=offscreen \
        setpriv --reuid=nobody --regid=nogroup --clear-groups "$folder/KUVENTA20Lite" \
        > "$work/out.txt" 2>&1 &
    pid=$!
    # Started when the engine has the database open.
    for _ in $(seq 1 100); do
        ls -l /proc/$pid/fd 2>/dev/null | grep -q "KUVENTA20.GDB" && break
        kill -0 $pid 2>/dev/null || break
        sleep 0.1
    done
    sleep 0.5
    status=0
    if ! ls -l /proc/$pid/fd 2>/dev/null | grep -q "$folder/KUVENTA20.GDB"; then
        echo "the program did not open the sample database" >&2; status=1
    fi
    maps=$(awk "{print \$6}" /proc/$pid/maps | grep "\.so" | sort -u)
    echo "$maps" > "$work/maps.txt"
    for name in libQt6Core libQt6Gui libQt6Widgets libqoffscreen libfbclient libEngine12 \
                libicuuc libicui18n libicudata libtommath; do
        echo "$maps" | grep -q "/$name[.-]" || { echo "$name was not loaded" >&2; status=1; }
    done
    strays=$(echo "$maps" | grep -E "/lib(Qt6|qxcb|qoffscreen|fbclient|Engine12|fbintl|icu|tommath|ib_util)" |
             grep -v "^$folder/" || true)
    if [ -n "$strays" ]; then
        echo "loaded from outside the folder:" >&2; echo "$strays" >&2; status=1
    fi
    kill -TERM $pid
    for _ in $(seq 1 50); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
    if kill -0 $pid 2>/dev/null; then
        echo "the program did not end on SIGTERM" >&2; kill -KILL $pid; status=1
    fi
    code=0
    wait $pid || code=$?
    if [ $code -ne 0 ]; then echo "the program ended with status $code" >&2; status=1; fi
    if [ $status -ne 0 ]; then cat "$work/out.txt" >&2; exit 1; fi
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
