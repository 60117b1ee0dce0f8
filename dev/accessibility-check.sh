#!/usr/bin/env bash
# Runs KWIRP on a virtual X screen with the desktop's accessibility bus, and checks with the screen readers'
# own library what they find: every control, and an announcement for every answer.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "${1:-}" != "--inside-session" ]; then
    dev/install-deps.sh xvfb xauth xdotool x11-utils at-spi2-core python3-pyatspi dbus
    build=${KWIRP_BUILD:-build/default}
    if [ ! -x "$build/app/kwirp" ]; then
        cmake --preset default >/dev/null
        cmake --build --preset default --target kwirp
    fi
    # A private session bus for this check alone.
    exec dbus-run-session -- "$0" --inside-session 2> >(grep -v 'Failed to set fd limit' >&2)
fi

build=$(realpath "${KWIRP_BUILD:-build/default}")
work=$(mktemp -d)
pids=()
cleanup() {
    # The program first, then what it stands on.
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT

for n in $(seq 131 170); do
    if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then
        display=":$n"
        break
    fi
done
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp -noreset >/dev/null 2>&1 &
pids+=($!)
export DISPLAY=$display
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

/usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
pids+=($!)
sleep 0.5

mkdir -m 0700 "$work/runtime"
(cd demo && exec env -u QT_QPA_PLATFORM XDG_RUNTIME_DIR="$work/runtime" QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 \
    "$build/app/kwirp" 2>/dev/null) &
pids+=($!)

/usr/bin/python3 dev/accessibility_check.py
