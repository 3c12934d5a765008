#!/usr/bin/env bash
# Runs a command as root: directly when already root, else through sudo, else through su
# (which asks for root's password) on a terminal. A Debian installed with a root password
# has no sudo.
set -euo pipefail
if [ "$(id -u)" -eq 0 ]; then
    exec "$@"
elif command -v sudo >/dev/null; then
    exec sudo "$@"
elif [ -t 0 ] && command -v su >/dev/null; then
    echo "as-root: no sudo here; su asks for root's password to run: $*" >&2
    exec su root -c "$(printf '%q ' "$@")"
fi
echo "as-root: this needs root, and there is no sudo; as root, run: $*" >&2
exit 1
