#!/usr/bin/env bash
# Firebird 2.5's embedded engine for 64-bit Windows, cross-built with Debian's mingw-w64 from
# Firebird's own 2.5.9 source, in a folder outside the tree that later runs reuse. It opens the
# older school files (on-disk structure 10 and 11) that the Firebird 3 engine refuses. Prints
# that folder, which holds
#   engine/   the engine's own root, to be copied into the program's folder as firebird-2.5\:
#             fbembed.dll, ib_util.dll, icuuc30.dll, icuin30.dll, icudt30.dll (ICU 3.0, the
#             one 2.5 is made for), intl/fbintl.dll, intl/fbintl.conf, firebird.msg,
#             firebird.conf
#
#   scripts/windows-firebird-2.5.sh            builds it (about 10 minutes on 2 cores)
#   scripts/windows-firebird-2.5.sh ARCHIVE    unpacks a ready .tar.xz made by this script
#                                              instead, when it was made from what this
#                                              script is now
#
# The engine must be loaded by its full path with LoadLibraryExW(...,
# LOAD_WITH_ALTERED_SEARCH_PATH): fbembed.dll imports icuuc30.dll, which Windows otherwise
# looks for beside the program, not beside fbembed.dll.
#
# The folder is $KUVENTA_WINDOWS_FIREBIRD25, or ~/.cache/kuventa20lite/firebird-2.5-mingw-w64.
# The source is $KUVENTA_FIREBIRD25_SOURCE, or firebird-2.5.9-src.tar.xz in
# ../shared/firebird-2.5 (the release tag R2_5_9 exported whole; Debian has no 2.5 source
# package). The folder carries .made-from, the stamp of what it was made from: this script's
# commands, its patches and the source archive. The changes Firebird needs for mingw-w64 and
# for living beside another engine are the patches in scripts/windows-firebird-2.5/, each with
# its reason in its header.
set -euo pipefail
cd "$(dirname "$0")/.."
# Progress to stderr; standard output carries the folder only.
exec 3>&1 1>&2
patches=$PWD/scripts/windows-firebird-2.5
archive=${1:-}
prefix=${KUVENTA_WINDOWS_FIREBIRD25:-${XDG_CACHE_HOME:-$HOME/.cache}/kuventa20lite/firebird-2.5-mingw-w64}
source=${KUVENTA_FIREBIRD25_SOURCE:-$PWD/../shared/firebird-2.5/firebird-2.5.9-src.tar.xz}
source_sha256=70c035ef80b0176f3a41ce070ee644945f783d74c627ab68ab750a13e16ef036
host=x86_64-w64-mingw32

[ "$(uname -m)" = x86_64 ] || { echo "windows-firebird-2.5: builds on x86-64 only"; exit 1; }
scripts/install-deps.sh xz-utils build-essential autoconf automake libtool m4 patch \
    libncurses-dev g++-mingw-w64-x86-64-win32 binutils-mingw-w64-x86-64

name=windows-firebird-2.5 prefix_variable=KUVENTA_WINDOWS_FIREBIRD25
marks=(engine/fbembed.dll engine/intl/fbintl.dll)
source scripts/firebird-2.5-folder.sh
work=$(mktemp -d "$(dirname "$prefix")/firebird-2.5-build.XXXXXX")
# The builds' own output goes to a log, whose end is shown when a step fails.
log=$(dirname "$prefix")/firebird-2.5-mingw-w64-build.log
exec 4>&2 >"$log" 2>&1
trap 'status=$?; rm -rf "$work"
    if [ $status -ne 0 ]; then
        tail -n 40 "$log" >&4; echo "windows-firebird-2.5: failed; the whole log is $log" >&4
    fi' EXIT
say() { echo "windows-firebird-2.5: $*" >&4; }
unpack_to() {
    mkdir "$work/unpack"
    tar -xJf "$source" -C "$work/unpack"
    mv "$work/unpack/firebird-2.5.9" "$1"
    rmdir "$work/unpack"
}
# No path of this machine in what is built.
map="-ffile-prefix-map=$work=/usr/src"
jobs=$(nproc)

# Firebird's build runs its own tools (the preprocessor of the engine's embedded SQL with the
# databases it reads, the grammar's parser generator, the BLR table) and ICU's data tools:
# built for this machine, untouched, from a copy of the tree. Its own make is serial at the
# top and hands CPU to the sub-makes. Its tools lock their databases in a folder of the build.
say "Firebird's build tools, for this machine"
native=$work/native
unpack_to "$native"
mkdir "$work/lock"
(cd "$native" && NOCONFIGURE=1 sh autogen.sh &&
    ./configure CXXFLAGS="-O2 -std=gnu++98" &&
    FIREBIRD_LOCK=$work/lock make CPU="$jobs" \
        btyacc_binary external_libraries firebird_boot ref_databases msgs)
native_icu=$native/extern/icu/source
for made in gen/firebird/bin/gpre_static gen/metadata.fdb gen/security2.fdb \
    gen/firebird/firebird.msg src/dsql/parse.cpp src/dsql/dsql.tab.h src/include/gen/blrtable.h \
    extern/icu/source/data/out/tmp/icudata.lst; do
    [ -s "$native/$made" ] || { echo "windows-firebird-2.5: the native build made no $made"; exit 1; }
done

# ICU 3.0 from the tree, for Windows: only its common and i18n parts, linked under the names
# the engine asks for (icuuc30.dll, icuin30.dll). Its configure cannot run a test program
# here and would take wchar_t for 4 bytes.
say "ICU 3.0 for Windows"
windows=$work/windows
unpack_to "$windows"
icu=$work/icu-windows
mkdir -p "$icu/lib" "$work/icu"
(cd "$icu" && sh "$windows/extern/icu/source/configure" --host=$host \
    --build="$(dpkg-architecture -qDEB_BUILD_GNU_TYPE)" \
    --disable-extras --disable-tests --disable-samples --disable-layout \
    CC=$host-gcc-win32 CXX=$host-g++-win32 CFLAGS="-O2 $map" \
    CXXFLAGS="-O2 -std=gnu++98 $map" ac_cv_sizeof_wchar_t=2 &&
    for part in stubdata common i18n; do make -C $part -j"$jobs"; done)
# Its data, from the native build: the set Firebird's tree trims ICU to, each item as C, with
# the table of contents ICU 3.0 looks for under its entry point, as ICU packs it into a DLL.
# (One common data file given as C instead fails in u_init with U_INVALID_FORMAT_ERROR.)
mkdir "$work/icu/data"
(cd "$native_icu/data/out/build/icudt30l" &&
    export LD_LIBRARY_PATH=$native_icu/lib &&
    while read -r item; do
        dir=$(dirname "$item")
        if [ "$dir" = . ]; then
            "$native_icu/bin/genccode" -n icudt30l -d "$work/icu/data" "$item"
        else
            "$native_icu/bin/genccode" -n "icudt30l_$(echo "$dir" | tr / _)" -d "$work/icu/data" \
                "$item" -f "$(echo "$item" | tr '/.-' '___')"
        fi
    done < ../../tmp/icudata.lst &&
    "$native_icu/bin/gencmn" -S -e icudt30 -d "$work/icu/data" -n icudt30l 0 ../../tmp/icudata.lst &&
    [ "$(ls "$work/icu/data" | wc -l)" -eq "$(($(wc -l < ../../tmp/icudata.lst) + 1))" ])
# -static-libgcc and -static-libstdc++ leave only Windows' own DLLs to import; without
# --exclude-libs each ICU DLL would export libgcc's symbols and the next would clash with them.
static="-static-libgcc -static-libstdc++ -Wl,--exclude-libs,ALL"
(cd "$work/icu" &&
    $host-gcc-win32 -O2 $map -I"$windows/extern/icu/source/common" -I"$icu/common" -shared \
        -o icudt30.dll data/*.c -Wl,--out-implib,libicudata.dll.a &&
    $host-g++-win32 -shared -o icuuc30.dll "$icu"/common/*.o -L. -licudata $static \
        -Wl,--out-implib,libicuuc.dll.a &&
    $host-g++-win32 -shared -o icuin30.dll "$icu"/i18n/*.o -L. -licuuc -licudata $static \
        -Wl,--out-implib,libicui18n.dll.a)

say "Firebird 2.5 for Windows"
for p in "$patches"/firebird-*.patch; do
    (cd "$windows" && patch -p1 -s < "$p")
done
# The sources name Windows' headers in mixed case; mingw's are lower case.
mkdir -p "$work/include" "$work/bin"
grep -rhoE '#\s*include\s*[<"][A-Za-z0-9_]*[A-Z][A-Za-z0-9_]*\.h[>"]' "$windows/src" |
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
# Configure makes the makefiles only: its header, made from what it finds in mingw (pthread.h,
# __thread), would take Windows for POSIX; the header of Firebird's own Windows build serves.
# The tree's ICU is left alone, and ICU is taken from the build above.
(cd "$windows" && NOCONFIGURE=1 sh autogen.sh &&
    ./configure --host=$host --target=$host --build="$(dpkg-architecture -qDEB_BUILD_GNU_TYPE)" \
        --with-system-icu ac_cv_file__proc_self_maps=no CC=$host-gcc-win32 CXX=$host-g++-win32 &&
    cp src/include/gen/autoconfig_msvc.h src/include/gen/autoconfig.h)
# What the native tools made from the same sources, kept newer than them so that make does not
# try to run a Windows blrtable.exe or parser generator here; the databases gpre reads.
for made in src/dsql/parse.cpp src/dsql/dsql.tab.h src/include/gen/blrtable.h; do
    cp -p "$native/$made" "$windows/$made"
done
cp "$native/gen/metadata.fdb" "$native/gen/security2.fdb" "$windows/gen/"
ln -sf metadata.fdb "$windows/gen/yachts.lnk"
# mingw's libraries are looked for in the build's bin folder.
mkdir -p "$windows/gen/firebird/bin" "$windows/gen/firebird/intl"
cp "$work"/icu/*.dll.a "$windows/gen/firebird/bin/"
# EMBEDDED: the library is the whole engine, whose root is its own folder and which checks no
# password; the remote server's objects, which the posix makefiles add to it, stay out, as in
# Firebird's own Windows build. fbintl.dll needs dllinst's module handle and the engine's log.
icu_headers="-I$icu/common -I$windows/extern/icu/source/common -I$windows/extern/icu/source/i18n"
export CPPFLAGS="-I$work/include $icu_headers -DEMBEDDED $map"
export LDFLAGS="-static-libgcc -static-libstdc++"
export LD_LIBRARY_PATH=$native/gen/firebird/lib
export FIREBIRD_LOCK=$work/lock
make_windows() {
    make -C "$windows/gen" -j"$jobs" GPRE_CURRENT="$native/gen/firebird/bin/gpre_static" \
        -o ../src/include/gen/blrtable.h -o ../src/dsql/parse.cpp -o ../src/dsql/dsql.tab.h "$@"
}
make_windows -f Makefile.libfbembed ../gen/firebird/bin/fbembed.dll \
    SharedLibraryName=fbembed.dll SERVER_Objects=
make_windows -f Makefile.intl INTL_Files2=common/dllinst.cpp \
    LINK_INTL_LIBS="-L../gen/firebird/bin -licuuc -licudata -licui18n ../gen/firebird/bin/fbembed.dll"
make_windows -f Makefile.extlib lib_ib_util

# The folder.
built=$windows/gen/firebird
stage=$work/stage
engine=$stage/engine
mkdir -p "$engine/intl"
cp "$built/bin/fbembed.dll" "$engine/"
# Looked for at every start; without it the engine logs that it is misconfigured, and the
# first statement's fetch fails with "ib_util init failed".
cp "$built/bin/ib_util.dll" "$engine/"
cp "$built/intl/fbintl.dll" "$engine/intl/"
cp "$work"/icu/icuuc30.dll "$work"/icu/icuin30.dll "$work"/icu/icudt30.dll "$engine/"
sed 's/$/\r/' "$windows/builds/install/misc/fbintl.conf" > "$engine/intl/fbintl.conf"
cp "$native/gen/firebird/firebird.msg" "$engine/"
sed 's/$/\r/' > "$engine/firebird.conf" <<'EOF'
# The engine that comes with the program for its older database files (before Firebird 3).
# Its root is this folder: it reads its settings, messages and character sets here and
# writes firebird.log here.
#
# Nothing outside the database runs code.
UdfAccess = None
EOF
find "$engine" -name '*.dll' -exec $host-strip --strip-unneeded {} +
# Only Windows' own DLLs and the engine's own may be imported.
for dll in $(find "$engine" -name '*.dll'); do
    $host-objdump -p "$dll" | sed -n 's/^\s*DLL Name: //p' | while read -r import; do
        case "$(echo "$import" | tr '[:upper:]' '[:lower:]')" in
        icuuc30.dll | icudt30.dll | fbembed.dll | advapi32.dll | kernel32.dll | mpr.dll | \
            msvcrt.dll | ole32.dll | shell32.dll | user32.dll | ws2_32.dll) ;;
        *) echo "windows-firebird-2.5: $(basename "$dll") imports $import"; exit 1 ;;
        esac
    done
done
echo "$origin" > "$stage/.made-from"
mv "$stage" "$prefix"
echo "$prefix" >&3
