#!/usr/bin/env bash
# Firebird 2.5's embedded engine for Linux x86-64, built from Firebird's own 2.5.9 source, in
# a folder outside the tree that later runs reuse. It opens the older schools' files (on-disk
# structure 11 and 10), which Firebird 3 refuses. Prints that folder, which holds:
#   engine/  the engine's root, to be copied beside the program as firebird-2.5/:
#            libfbembed.so.2.5, libib_util.so, ICU 3.0 (libicuuc/libicui18n/libicudata.so.30),
#            intl/fbintl, intl/fbintl.conf, firebird.msg, firebird.conf
#   tools/   isql, gfix, gbak on that engine, for the tests (FIREBIRD=<folder>/engine)
#
#   scripts/firebird-2.5.sh            builds it (about 6 minutes on 2 cores)
#   scripts/firebird-2.5.sh ARCHIVE    unpacks a ready .tar.xz made by this script instead,
#                                      when it was made from what this script is now
#
# The folder is $KUVENTA_FIREBIRD25, or ~/.cache/kuventa20lite/firebird-2.5-linux. The source
# is $KUVENTA_FIREBIRD25_SOURCE, or firebird-2.5.9-src.tar.xz in ../shared/firebird-2.5 (the
# release tag R2_5_9 exported whole; Debian has no 2.5 source package). The folder carries
# .made-from, the stamp of what it was made from: this script's commands, its patches and the
# source archive. The changes Firebird needs are the patches in scripts/firebird-2.5/, each
# with its reason in its header.
set -euo pipefail
cd "$(dirname "$0")/.."
# Progress to stderr; standard output carries the folder only.
exec 3>&1 1>&2
patches=$PWD/scripts/firebird-2.5
archive=${1:-}
prefix=${KUVENTA_FIREBIRD25:-${XDG_CACHE_HOME:-$HOME/.cache}/kuventa20lite/firebird-2.5-linux}
source=${KUVENTA_FIREBIRD25_SOURCE:-$PWD/../shared/firebird-2.5/firebird-2.5.9-src.tar.xz}
source_sha256=70c035ef80b0176f3a41ce070ee644945f783d74c627ab68ab750a13e16ef036

[ "$(uname -m)" = x86_64 ] || { echo "firebird-2.5: builds for x86-64 only"; exit 1; }
scripts/install-deps.sh xz-utils build-essential autoconf automake libtool m4 patch \
    libncurses-dev patchelf

name=firebird-2.5 prefix_variable=KUVENTA_FIREBIRD25
marks=(engine/libfbembed.so.2.5 tools/isql)
source scripts/firebird-2.5-folder.sh
work=$(mktemp -d "$(dirname "$prefix")/firebird-2.5-build.XXXXXX")
# The build's own output goes to a log, whose end is shown when a step fails.
log=$(dirname "$prefix")/firebird-2.5-build.log
exec 4>&2 >"$log" 2>&1
trap 'status=$?; rm -rf "$work"
    if [ $status -ne 0 ]; then
        tail -n 40 "$log" >&4; echo "firebird-2.5: failed; the whole log is $log" >&4
    fi' EXIT
say() { echo "firebird-2.5: $*" >&4; }

say "unpacking the source"
tar -xJf "$source" -C "$work"
firebird=$work/firebird-2.5.9
for p in "$patches"/*.patch; do
    (cd "$firebird" && patch -p1 -s < "$p")
done
# No path of this machine in what is built.
map="-ffile-prefix-map=$work=/usr/src"
# The build runs its own tools on its own databases: their lock files stay in the build, away
# from /tmp/firebird, which any other 2.5 engine on this machine shares.
export FIREBIRD_LOCK=$work/lock
mkdir "$FIREBIRD_LOCK"

say "configuring"
# The bundled ICU 3.0 is C++98 (GCC 12's C++17 rejects its narrowing); Firebird's own flags
# say so already. Classic, the default, is the one that makes libfbembed. The engine takes its
# root from FIREBIRD, else from the prefix: that names a folder Debian keeps absent, so that an
# installed Firebird's settings and libraries (often in /opt/firebird) are never taken.
(cd "$firebird" && NOCONFIGURE=1 ./autogen.sh &&
    ./configure --prefix=/nonexistent/firebird-2.5 --enable-binreloc \
        CFLAGS="-O2 $map" CXXFLAGS="-O2 -std=gnu++98 $map")

# The top-level makefile is serial by design; CPU hands the jobs to its sub-makes. Firebird's
# own compile lines take no CFLAGS, only GLOB_OPTIONS.
say "building on $(nproc) cores"
make -C "$firebird" CPU="$(nproc)" GLOB_OPTIONS="$map"

# The folder: the engine's root as the program will hold it, and the tools on it.
built=$firebird/gen/firebird
stage=$work/stage
mkdir -p "$stage/engine/intl" "$stage/tools"
cp -L "$built/lib/libfbembed.so.2.5" "$stage/engine/"
# Looked for at every start; without it the engine logs that it is misconfigured. Found beside
# libfbembed through its run path.
cp -L "$built/lib/libib_util.so" "$stage/engine/"
for library in uc i18n data; do
    cp -L "$built/lib/libicu$library.so.30" "$stage/engine/"
done
# The engine loads its character sets under this name, without the lib prefix and suffix.
cp -L "$built/intl/libfbintl.so" "$stage/engine/intl/fbintl"
cp "$firebird/builds/install/misc/fbintl.conf" "$stage/engine/intl/"
cp "$built/firebird.msg" "$stage/engine/"
cat > "$stage/engine/firebird.conf" <<'EOF'
# Firebird 2.5's embedded engine, in the teacher's own process, on her own school files.

# A school file calls no functions from outside libraries.
UdfAccess = None
# Nor reads tables from outside files (2.5's default, stated here so that it stays so).
ExternalFileAccess = None
EOF
for tool in isql gfix gbak; do
    cp -L "$built/bin/$tool" "$stage/tools/"
done
strip --strip-unneeded "$stage"/engine/*.so* "$stage/engine/intl/fbintl" "$stage"/tools/*
# Everything finds its libraries in the engine's folder, wherever the folder is copied.
# Debian's linker writes RUNPATH, which a library's own dependencies do not inherit: each
# library carries it.
for library in "$stage"/engine/*.so*; do
    patchelf --set-rpath '$ORIGIN' "$library"
done
patchelf --set-rpath '$ORIGIN/..' "$stage/engine/intl/fbintl"
for tool in "$stage"/tools/*; do
    patchelf --set-rpath '$ORIGIN/../engine' "$tool"
done
echo "$origin" > "$stage/.made-from"
mv "$stage" "$prefix"
echo "$prefix" >&3
