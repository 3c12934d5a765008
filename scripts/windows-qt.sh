#!/usr/bin/env bash
# Qt 6.4.2 (qtbase) for 64-bit Windows, made with Debian's mingw-w64 from Debian's own
# source package, in a folder outside the tree that later runs reuse. Prints that folder.
#
#   scripts/windows-qt.sh              builds it (half an hour to an hour on 2 cores)
#   scripts/windows-qt.sh ARCHIVE      unpacks a ready .tar.xz made the same way instead
#
# The folder is $KUVENTA_WINDOWS_QT, or ~/.cache/kuventa20lite/qt-6.4.2-mingw-w64.
set -euo pipefail
cd "$(dirname "$0")/.."
# Progress to stderr; standard output carries the folder only.
exec 3>&1 1>&2
toolchain=$PWD/scripts/windows-toolchain.cmake
archive=${1:-}
prefix=${KUVENTA_WINDOWS_QT:-${XDG_CACHE_HOME:-$HOME/.cache}/kuventa20lite/qt-6.4.2-mingw-w64}
version=6.4.2

packages=(g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 mingw-w64-tools
    qt6-base-dev-tools cmake ninja-build xz-utils)
[ -n "$archive" ] || packages+=(dpkg-dev)
scripts/install-deps.sh "${packages[@]}"

# What the folder was made from; a folder made from the same is used as it is.
if [ -n "$archive" ]; then
    origin="archive $(sha256sum "$archive" | cut -d' ' -f1)"
else
    origin="source qt6-base $version"
fi
if [ -f "$prefix/lib/cmake/Qt6/Qt6Config.cmake" ] &&
    [ "$(cat "$prefix/.made-from" 2>/dev/null)" = "$origin" ]; then
    echo "$prefix" >&3
    exit 0
fi
rm -rf "$prefix"
mkdir -p "$(dirname "$prefix")"

if [ -n "$archive" ]; then
    unpack=$(mktemp -d "$(dirname "$prefix")/unpack.XXXXXX")
    trap 'rm -rf "$unpack"' EXIT
    tar -xJf "$archive" -C "$unpack"
    top=$(find "$unpack" -mindepth 1 -maxdepth 1 -type d)
    if [ "$(echo "$top" | wc -l)" -ne 1 ] || [ ! -f "$top/lib/cmake/Qt6/Qt6Config.cmake" ]; then
        echo "windows-qt: $archive does not hold one Qt prefix folder" >&2
        exit 1
    fi
    mv "$top" "$prefix"
    echo "$origin" > "$prefix/.made-from"
    echo "$prefix" >&3
    exit 0
fi

# Debian's source package, patches applied: the same code as its Linux Qt.
scripts/debian-source.sh qt6-base
work=$(mktemp -d "$(dirname "$prefix")/qt-build.XXXXXX")
trap 'rm -rf "$work"' EXIT
(cd "$work" && apt-get source qt6-base >/dev/null)
source=$(find "$work" -mindepth 1 -maxdepth 1 -type d -name "qt6-base-$version*")
if [ -z "$source" ]; then
    echo "windows-qt: Debian's qt6-base source is not $version" >&2
    exit 1
fi

# Debian took out the tablet (wintab) and Direct2D sources; DirectWrite 3 goes with
# Direct2D, or the windows platform plugin asks for a font database nobody built.
mkdir "$work/build"
cd "$work/build"
"$source/configure" -prefix "$prefix" -release -shared -xplatform win32-g++ -qt-host-path /usr \
    -nomake examples -nomake tests -no-dbus -no-opengl -no-feature-vulkan \
    -no-feature-sql -no-feature-network -no-feature-printsupport -no-feature-concurrent \
    -no-feature-xml -no-feature-tabletevent -no-direct2d -no-feature-directwrite3 -no-icu \
    -no-zstd -qt-zlib -qt-libpng -qt-libjpeg -qt-freetype -qt-harfbuzz -qt-pcre \
    -qt-doubleconversion \
    -- -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DCMAKE_C_FLAGS="-ffile-prefix-map=$work=/usr/src" \
    -DCMAKE_CXX_FLAGS="-ffile-prefix-map=$work=/usr/src"
cmake --build . --parallel
cmake --install .
find "$prefix" -name '*.dll' -exec x86_64-w64-mingw32-strip --strip-unneeded {} +
# Qt keeps its prefix as a last resort for finding its plugins; a program finds them
# beside itself. The folder's name is this machine's own: the DLLs say /usr/src instead,
# padded to the same length.
find "$prefix" -name '*.dll' -exec env QT_PREFIX="$prefix" QT_WORK="$work" perl -0777 -pi -e \
    'for my $p ($ENV{QT_PREFIX}, $ENV{QT_WORK}) {
         my $r = substr("/usr/src/" . ("_" x length $p), 0, length $p); s/\Q$p\E/$r/g }' {} +
echo "$origin" > "$prefix/.made-from"
echo "$prefix" >&3
