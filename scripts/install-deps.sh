#!/usr/bin/env bash
# Installs what building, running and testing need, from Debian's packages; given package
# names, those instead. Only what is missing is installed.
set -euo pipefail

packages=(
    cmake g++ ninja-build pkg-config
    qt6-base-dev qt6-base-dev-tools libqt6test6 libgl-dev
    firebird-dev libfbclient2 firebird3.0-server-core firebird3.0-utils
    fonts-dejavu-core fonts-liberation2
    locales
)
[ $# -eq 0 ] || packages=("$@")

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

root="$(dirname "$0")/as-root.sh"
"$root" apt-get update
"$root" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
