#!/usr/bin/env bash
# The Firebird 3 engine for 64-bit Windows, cross-built with Debian's mingw-w64 from
# Debian's own source packages (firebird3.0, libtommath, icu), in a folder outside the tree
# that later runs reuse. Prints that folder, which holds what goes beside the program:
#   fbclient.dll, plugins/engine12.dll, intl/fbintl.dll, intl/fbintl.conf, firebird.msg,
#   ib_util.dll, icuuc72.dll, icuin72.dll, icudt72.dll (ICU's data, trimmed to what the
#   engine uses)
#
#   scripts/windows-firebird.sh            builds it (about 25 minutes on 2 cores)
#   scripts/windows-firebird.sh ARCHIVE    unpacks a ready .tar.xz made by this script instead,
#                                          when it was made from what this script is now
#
# The folder is $KUVENTA_WINDOWS_FIREBIRD, or ~/.cache/kuventa20lite/firebird-3.0-mingw-w64.
# It carries .made-from, the stamp of what it was made from: this script's commands, its
# patches and the versions of Debian's source packages. The changes Firebird and libtommath
# need for mingw are the patches in scripts/windows-firebird/, each with its reason in its
# header.
set -euo pipefail
cd "$(dirname "$0")/.."
# Progress to stderr; standard output carries the folder only.
exec 3>&1 1>&2
patches=$PWD/scripts/windows-firebird
archive=${1:-}
prefix=${KUVENTA_WINDOWS_FIREBIRD:-${XDG_CACHE_HOME:-$HOME/.cache}/kuventa20lite/firebird-3.0-mingw-w64}
host=x86_64-w64-mingw32

scripts/install-deps.sh xz-utils dpkg-dev build-essential autoconf automake libtool m4 patch \
    g++-mingw-w64-x86-64-posix g++-mingw-w64-x86-64-win32 binutils-mingw-w64-x86-64 \
    libicu-dev libtommath-dev libncurses-dev libedit-dev libfbclient2
scripts/debian-source.sh firebird3.0 libtommath icu

# What a folder is made from: this script's commands, its patches, and the source packages
# apt would fetch now (a security update makes a new folder). A folder or an archive made
# from the same is used as it is; anything else is built anew, so that no changed patch is
# hidden by an older build.
sources=$(apt-get source --print-uris firebird3.0 libtommath icu | awk '$2 ~ /\.dsc$/ { print $2 }')
[ "$(echo "$sources" | wc -l)" -eq 3 ] ||
    { echo "windows-firebird: apt names no source for each of firebird3.0, libtommath, icu"; exit 1; }
origin="source $( (grep -v '^\s*#' "$0"; cat "$patches"/*; echo "$sources") |
    sha256sum | cut -d' ' -f1)"
if [ -f "$prefix/fbclient.dll" ] && [ "$(cat "$prefix/.made-from" 2>/dev/null)" = "$origin" ]; then
    echo "$prefix" >&3
    exit 0
fi
# Only a folder this script made is replaced: the variable may name anybody's folder.
if [ -e "$prefix" ] && [ ! -f "$prefix/.made-from" ] &&
    [ -n "$(find "$prefix" -maxdepth 0 ! -empty 2>/dev/null)" ]; then
    echo "windows-firebird: $prefix is not a folder this script made (it has no .made-from);" \
        "name another in KUVENTA_WINDOWS_FIREBIRD, or remove it yourself" >&2
    exit 1
fi
rm -rf "$prefix"
mkdir -p "$(dirname "$prefix")"

if [ -n "$archive" ]; then
    made_from=$(tar -xJOf "$archive" --wildcards '*/.made-from' 2>/dev/null || true)
    if [ "$made_from" = "$origin" ]; then
        unpack=$(mktemp -d "$(dirname "$prefix")/unpack.XXXXXX")
        trap 'rm -rf "$unpack"' EXIT
        tar -xJf "$archive" -C "$unpack"
        top=$(find "$unpack" -mindepth 1 -maxdepth 1 -type d)
        if [ "$(echo "$top" | wc -l)" -ne 1 ] || [ ! -f "$top/fbclient.dll" ] ||
            [ ! -f "$top/plugins/engine12.dll" ]; then
            echo "windows-firebird: $archive does not hold one Firebird folder" >&2
            exit 1
        fi
        mv "$top" "$prefix"
        echo "$prefix" >&3
        exit 0
    fi
    echo "windows-firebird: $archive was made from another script, patches or sources" \
        "(${made_from:-no stamp}, not $origin); building from source" >&2
fi
work=$(mktemp -d "$(dirname "$prefix")/firebird-build.XXXXXX")
# The builds' own output goes to a log, whose end is shown when a step fails.
log=$(dirname "$prefix")/firebird-build.log
exec 4>&2 >"$log" 2>&1
trap 'status=$?; rm -rf "$work"
    if [ $status -ne 0 ]; then
        tail -n 40 "$log" >&4; echo "windows-firebird: failed; the whole log is $log" >&4
    fi' EXIT
say() { echo "windows-firebird: $*" >&4; }
(cd "$work" && apt-get source firebird3.0 libtommath icu)
source_of() {
    local dir
    dir=$(find "$work" -mindepth 1 -maxdepth 1 -type d -name "$1-*")
    [ -n "$dir" ] || { echo "windows-firebird: no source of $1"; exit 1; }
    echo "$dir"
}
firebird=$(source_of firebird3.0)
tommath=$(source_of libtommath)
icu=$(source_of icu)
case "$(basename "$firebird")" in
firebird3.0-3.0.*) ;;
*) echo "windows-firebird: Debian's firebird3.0 source is not 3.0"; exit 1 ;;
esac
icu_major=$(basename "$icu" | sed 's/^icu-\([0-9]*\).*/\1/')
# No path of this machine in what is built.
map="-ffile-prefix-map=$work=/usr/src"
jobs=$(nproc)

# libtommath, the engine's arithmetic, as a static library.
say libtommath
(cd "$tommath" && patch -p1 -s < "$patches/libtommath-win64-digits.patch" &&
    make -j"$jobs" CC=$host-gcc-win32 AR=$host-ar RANLIB=$host-ranlib \
        CFLAGS="-O2 $map" libtommath.a)

# ICU: a native build first, whose tools make the data of the cross build. ICU 72 needs
# std::mutex, which the posix thread model's compilers have.
say "ICU (a native build, then the cross build)"
mkdir "$work/icu-host" "$work/icu-windows"
(cd "$work/icu-host" && "$icu/source/configure" --disable-tests --disable-samples \
    --disable-extras && make -j"$jobs")
# Its data, only what the engine uses: every language's collations (an index sorts by the
# one it was made with), the transliterations behind accent-blind comparison, converter
# aliases, normalization, and the converters of the sets Firebird leaves to ICU (TIS620,
# CP943C, GB18030). Debian's source carries the data as one archive, without what ICU's
# data filter reads, so ICU's icupkg takes the rest out of that archive.
say "ICU's data, trimmed"
icupkg="env LD_LIBRARY_PATH=$work/icu-host/lib $work/icu-host/bin/icupkg"
data=$icu/source/data/in/icudt${icu_major}l.dat
(cd "$(dirname "$data")" && $icupkg -l "$(basename "$data")" |
    grep -E -e '^(brkitr|curr|lang|rbnf|region|unit|zone)/' -e '\.(cfu|spp|cnv)$' \
        -e '^[a-z]{2,3}(_[A-Za-z0-9]+)*\.res$' |
    grep -vxE 'res_index\.res|(windows-874-2000|ibm-943_P15A-2003|gb18030)\.cnv' \
        > "$work/icu-removed.txt" &&
    $icupkg -r "$work/icu-removed.txt" "$(basename "$data")" &&
    [ "$($icupkg -l "$(basename "$data")" | wc -l)" -lt 300 ])
(cd "$work/icu-windows" && "$icu/source/configure" --host=$host \
    --with-cross-build="$work/icu-host" --disable-tests --disable-samples --disable-extras \
    --disable-tools --prefix=/icu CC=$host-gcc-posix CXX=$host-g++-posix \
    CFLAGS="-O2 $map" CXXFLAGS="-O2 $map" \
    LDFLAGS="-static-libgcc -static-libstdc++ -Wl,--exclude-libs,ALL" &&
    make -j"$jobs" && make install DESTDIR="$work/icu-root")

# Firebird's own tools run during its build (grammar, interfaces, the preprocessor of the
# engine's embedded SQL): built for this machine from a copy of the tree.
say "Firebird's build tools"
cp -a "$firebird" "$work/firebird-host"
(cd "$work/firebird-host" && mkdir -p builds/make.new &&
    NOCONFIGURE=1 sh autogen.sh &&
    ./configure --with-system-editline --with-wire-compress=no &&
    ln -sf "$PWD/src/include/gen/autoconfig.auto" src/include/gen/autoconfig.h &&
    for target in updateBuildNum export_lists extern updateCloopInterfaces boot; do
        make -C gen TARGET=Release $target
    done)
tools=$work/firebird-host
btyacc=$tools/extern/btyacc/btyacc
cloop=$tools/gen/Release/cloop/release/bin/cloop
gpre=$tools/gen/Release/firebird/bin/gpre_boot

# The engine for Windows.
say "Firebird for Windows"
for p in "$patches"/firebird-*.patch; do
    (cd "$firebird" && patch -p1 -s < "$p")
done
# The sources name Windows' headers in mixed case; mingw's are lower case.
mkdir -p "$work/include" "$work/bin"
grep -rhoE '#\s*include\s*[<"][A-Za-z0-9_]*[A-Z][A-Za-z0-9_]*\.h[>"]' "$firebird/src" |
    sed 's/.*[<"]//; s/[>"]$//' | sort -u | while read -r header; do
    lower=$(echo "$header" | tr '[:upper:]' '[:lower:]')
    if [ -f "/usr/$host/include/$lower" ] && [ ! -e "/usr/$host/include/$header" ]; then
        ln -sf "/usr/$host/include/$lower" "$work/include/$header"
    fi
done
# Its rules call windres by that name.
printf '#!/bin/sh\nexec %s-windres "$@"\n' "$host" > "$work/bin/windres"
chmod +x "$work/bin/windres"
export PATH="$work/bin:$PATH"
export CPPFLAGS="-I$work/include -I$tommath -I$work/icu-root/icu/include $map"
(cd "$firebird" && mkdir -p builds/make.new &&
    NOCONFIGURE=1 sh autogen.sh &&
    ./configure --host=$host --build="$(dpkg-architecture -qDEB_BUILD_GNU_TYPE)" \
        --enable-binreloc=no --with-wire-compress=no \
        CC=$host-gcc-win32 CXX=$host-g++-win32 AR=$host-ar RANLIB=$host-ranlib \
        LDFLAGS="-L$tommath" ac_cv_lib_icuuc_main=yes &&
    ln -sf "$PWD/src/include/gen/autoconfig.auto" src/include/gen/autoconfig.h)
make_windows() {
    make -C "$firebird/gen" TARGET=Release BTYACC="$btyacc" CLOOP="$cloop" \
        GPRE_CURRENT="$gpre" LDFLAGS="-L$tommath" "$@"
}
make_windows updateBuildNum
make_windows updateCloopInterfaces
make_windows ids
for target in yvalve engine fbintl ibutil; do
    make_windows -j"$jobs" $target
done

# The folder: the engine as a Windows kit lays it out beside fbclient.dll, with ICU, whose
# version the character sets' settings name so that the engine does not probe others.
built=$firebird/gen/Release/firebird
stage=$work/stage
mkdir -p "$stage/plugins" "$stage/intl"
cp "$built/lib/fbclient.dll" "$stage/"
cp "$built/plugins/engine12.dll" "$stage/plugins/"
cp "$built/intl/fbintl.dll" "$stage/intl/"
# Looked for at every start; without it the engine logs that it is misconfigured.
cp "$built/lib/ib_util.dll" "$stage/"
sed "s/^\(\s*icu_versions\s*=\s*\)default\s*$/\1$icu_major/" "$firebird/builds/install/misc/fbintl.conf" |
    sed 's/$/\r/' > "$stage/intl/fbintl.conf"
# The messages are the same file on every system; Debian's is built from this source.
cp "/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/firebird/3.0/firebird.msg" "$stage/"
for library in uc in dt; do
    cp "$work/icu-root/icu/bin/icu$library$icu_major.dll" "$stage/"
done
find "$stage" -name '*.dll' -exec $host-strip --strip-unneeded {} +
echo "$origin" > "$stage/.made-from"
mv "$stage" "$prefix"
echo "$prefix" >&3
