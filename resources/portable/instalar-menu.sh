#!/bin/sh
# Adds KUVENTA-20 Lite to this user's application menu, with its icon, pointing at the
# folder this script is in. Run it again after moving the folder.
set -eu
folder=$(cd "$(dirname "$0")" && pwd -P)
data=${XDG_DATA_HOME:-$HOME/.local/share}

for icon in "$folder"/icons/hicolor/*/apps/kuventa20lite.png; do
    size=$(basename "$(dirname "$(dirname "$icon")")")
    mkdir -p "$data/icons/hicolor/$size/apps"
    cp "$icon" "$data/icons/hicolor/$size/apps/kuventa20lite.png"
done

# Desktop entries escape some characters of a path; sed would take others as its own.
path_value=$(printf '%s\n' "$folder" | sed 's/\\/\\\\/g')
exec_value=$(printf '%s\n' "$folder/KUVENTA20Lite" | sed 's/\\/\\\\\\\\/g; s/["`$]/\\\\&/g; s/%/%%/g')
for_sed() { printf '%s\n' "$1" | sed 's/[\\&|]/\\&/g'; }
mkdir -p "$data/applications"
sed -e "s|@EXEC@|$(for_sed "$exec_value")|g" -e "s|@FOLDER@|$(for_sed "$path_value")|g" \
    "$folder/kuventa20lite.desktop" > "$data/applications/kuventa20lite.desktop.tmp"
mv "$data/applications/kuventa20lite.desktop.tmp" "$data/applications/kuventa20lite.desktop"

command -v update-desktop-database >/dev/null 2>&1 &&
    update-desktop-database -q "$data/applications" 2>/dev/null || true
# Menus notice new icons by the folder's time.
touch "$data/icons/hicolor"
echo "KUVENTA-20 Lite está en el menú de aplicaciones ($data/applications/kuventa20lite.desktop)."
