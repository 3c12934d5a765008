#!/usr/bin/env bash
# Cross-builds the program for 64-bit Windows, and its test suites, into build-windows/;
# lays out the Windows folder, packs it and makes its set-up:
#   build-windows/dist/KUVENTA20Lite/      the folder
#   build-windows/dist/KUVENTA20Lite.zip   for those who want a folder to copy
#   build-windows/dist/KUVENTA20Lite-instalar.exe   what a teacher double-clicks
#
#   scripts/windows-build.sh [QT_ARCHIVE [FIREBIRD_ARCHIVE [FIREBIRD25_ARCHIVE]]]
#
# Qt for Windows comes from scripts/windows-qt.sh, the Firebird 3 engine from
# scripts/windows-firebird.sh, the Firebird 2.5 engine for older files from
# scripts/windows-firebird-2.5.sh (an archive given here is unpacked instead of built; ""
# for none). The pictures and the sample database are made by the host build's own tools,
# built first in build/ by scripts/build.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
archive=${1:-}
[ -z "$archive" ] || archive=$(realpath "$archive")
firebird_archive=${2:-}
[ -z "$firebird_archive" ] || firebird_archive=$(realpath "$firebird_archive")
firebird25_archive=${3:-}
[ -z "$firebird25_archive" ] || firebird25_archive=$(realpath "$firebird25_archive")

scripts/install-deps.sh
scripts/install-deps.sh nsis unzip
qt=$(scripts/windows-qt.sh ${archive:+"$archive"})
firebird=$(scripts/windows-firebird.sh ${firebird_archive:+"$firebird_archive"})
firebird25=$(scripts/windows-firebird-2.5.sh ${firebird25_archive:+"$firebird25_archive"})
scripts/build.sh >/dev/null

dir=build-windows
# The Firebird header alone: the rest of /usr/include is the Linux C library's.
mkdir -p "$dir/firebird-include"
cp "$(find /usr/include -maxdepth 1 -name ibase.h | head -1)" "$dir/firebird-include/"
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$PWD/scripts/windows-toolchain.cmake" \
    -DCMAKE_PREFIX_PATH="$qt" -DQT_HOST_PATH=/usr \
    -DFIREBIRD_INCLUDE_DIR="$PWD/$dir/firebird-include" \
    -DKUVENTA_HOST_TOOLS="$PWD/build/tools" -DKUVENTA_WINDOWS_FIREBIRD="$firebird" \
    -DKUVENTA_FIREBIRD25="$firebird25/engine" \
    -DCMAKE_CROSSCOMPILING_EMULATOR="$PWD/scripts/wine-run.sh"
cmake --build "$dir" --parallel

folder=$dir/dist/KUVENTA20Lite
rm -rf "$dir/dist"
cmake --install "$dir" --prefix "$folder" --strip
(cd "$dir" && cpack -G ZIP >/dev/null)

# Every DLL the folder's programs and plugins ask for is in the folder or is Windows' own.
failed=0
mapfile -t binaries < <(find "$folder" -iname '*.exe' -o -iname '*.dll')
shipped=$(for f in "${binaries[@]}"; do basename "$f"; done | tr '[:upper:]' '[:lower:]')
system='^(kernel32|user32|gdi32|advapi32|shell32|ole32|oleaut32|comdlg32|imm32|winmm|ws2_32|uxtheme|dwmapi|version|netapi32|userenv|shlwapi|setupapi|authz|mpr|d3d9|dxgi|d3d11|msvcrt|wtsapi32|api-ms-win-[a-z0-9-]+|cfgmgr32|comctl32|shcore|dwrite|d2d1|crypt32|bcrypt|secur32|winspool\.drv|rpcrt4|ntdll)(\.dll)?$'
for f in "${binaries[@]}"; do
    while read -r dll; do
        lower=$(echo "$dll" | tr '[:upper:]' '[:lower:]')
        if ! grep -qxF "$lower" <<<"$shipped" && ! [[ "${lower%.dll}" =~ $system ]]; then
            echo "windows-build: ${f#$folder/} needs $dll, which is not in the folder"
            failed=1
        fi
    done < <(x86_64-w64-mingw32-objdump -p "$f" | sed -n 's/^\s*DLL Name: //p')
done

# Nothing of this machine's paths: not the tree's, not Qt's, not the engine's, in ASCII or
# in UTF-16. Each is looked for as a folder ("/root/"), since ICU's data holds "/root.res".
check=$(mktemp -d)
trap 'rm -rf "$check"' EXIT
(cd "$check" && unzip -q "$OLDPWD/$dir/dist/KUVENTA20Lite.zip")
for folder_path in "$PWD" "$qt" "$firebird" "$firebird25" "$HOME"; do
    path=$folder_path/
    utf16=$(printf '%s' "$path" | iconv -f UTF-8 -t UTF-16LE | od -An -v -tx1 | tr -d ' \n')
    if grep -rlF -- "$path" "$folder" "$check" ||
        LC_ALL=C grep -rlaP -- "$(echo "$utf16" | sed 's/../\\x&/g')" "$folder" "$check"; then
        echo "windows-build: the files above name $folder_path"
        failed=1
    fi
done
[ -f "$check/KUVENTA20Lite/KUVENTA20Lite.exe" ] || { echo "windows-build: the zip has no program"; failed=1; }
[ "$failed" -eq 0 ] || exit 1

# The set-up. What its uninstaller removes is listed from the same folder: every file but
# her database and settings, then the folders, deepest first.
setup=$dir/dist/KUVENTA20Lite-instalar.exe
program_files=$dir/setup-program-files.nsh
{
    (cd "$folder" && find . -type f ! -name KUVENTA20.GDB ! -name Config.Ini | LC_ALL=C sort) |
        sed 's|^\./||; s|/|\\|g; s|.*|Delete "$INSTDIR\\&"|'
    (cd "$folder" && find . -mindepth 1 -type d | LC_ALL=C sort -r) |
        sed 's|^\./||; s|/|\\|g; s|.*|RMDir "$INSTDIR\\&"|'
} > "$program_files"
# And what the folder holds at its top, which the set-up takes for its own when it meets it.
top_names=$dir/setup-top-names.nsh
(cd "$folder" && find . -mindepth 1 -maxdepth 1 | LC_ALL=C sort) |
    sed 's|^\./||; s|.*|StrCmp $R4 "&" ours|' > "$top_names"
makensis -V2 -INPUTCHARSET UTF8 -DFOLDER="$PWD/$folder" \
    -DBUILD="$PWD/$dir/resources/windows/setup-build.nsh" \
    -DPROGRAM_FILES="$PWD/$program_files" -DTOP_NAMES="$PWD/$top_names" \
    -DOUTFILE="$PWD/$setup" resources/windows/setup.nsi
echo "windows-build: $folder ($(du -sh "$folder" | cut -f1)), $dir/dist/KUVENTA20Lite.zip" \
    "($(du -h "$dir/dist/KUVENTA20Lite.zip" | cut -f1)) and $setup ($(du -h "$setup" | cut -f1))"
