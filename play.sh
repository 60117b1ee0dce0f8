#!/usr/bin/env bash
# Installs what is missing, builds KWIRP, and opens its window on the demo adventure.
set -euo pipefail
cd "$(dirname "$0")"

dev/install-deps.sh
echo "Building KWIRP in build/default"
cmake --preset default >/dev/null
cmake --build --preset default --target kwirp

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "KWIRP is built (build/default/app/kwirp), but this session has no display to open its window on." >&2
    echo "Run ./play.sh again from a graphical desktop session." >&2
    exit 1
fi
cd demo
exec ../build/default/app/kwirp
