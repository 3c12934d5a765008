#!/usr/bin/env bash
# Makes the source packages named reachable with `apt-get source`: when apt cannot fetch
# them yet, a deb-src entry is added for each Debian deb entry (of a deb822 file or of the
# classic sources.list, whichever the system has), and the lists are updated.
set -euo pipefail
apt-get source --print-uris "$@" >/dev/null 2>&1 && exit 0
root="$(dirname "$0")/as-root.sh"
added=0
if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    sed -e 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources |
        "$root" tee /etc/apt/sources.list.d/debian-src.sources >/dev/null
    added=1
fi
if [ -f /etc/apt/sources.list ] && grep -q '^deb ' /etc/apt/sources.list; then
    sed -n 's/^deb \(.*debian.*\)$/deb-src \1/p' /etc/apt/sources.list |
        "$root" tee /etc/apt/sources.list.d/debian-src.list >/dev/null
    added=1
fi
if [ "$added" -eq 0 ]; then
    echo "debian-source: no Debian entry in /etc/apt to add sources for" >&2
    exit 1
fi
"$root" apt-get update >&2
apt-get source --print-uris "$@" >/dev/null
