#!/usr/bin/env bash
# Opens KWIRP in a real X window on a virtual screen (Xvfb), checks the window's place and outer size with the
# X server's own tools, types a phrase, checks that the answer and the file name were painted, and saves a
# screenshot of the window.
#
#   dev/window-check.sh [screenshot.png]     (default: build/window-check.png)
#
# Set KWIRP_WINDOW_MANAGER=openbox (or another) to run the check under that window manager, with frames.
# GNOME's compositor and Wayland have checks of their own: gnome-window-check.sh and wayland-window-check.sh.
set -euo pipefail
cd "$(dirname "$0")/.."

dev/install-deps.sh xvfb xauth xdotool x11-utils imagemagick ${KWIRP_WINDOW_MANAGER:-}
check="window check${KWIRP_WINDOW_MANAGER:+ ($KWIRP_WINDOW_MANAGER)}"
source dev/window-check-lib.sh
kwirp_built
shot=${1:-build/window-check.png}
mkdir -p "$(dirname "$shot")"

display=$(free_x_display 90 130)
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp -noreset >/dev/null 2>&1 &
started $!
export DISPLAY=$display
wait_for 5 xdpyinfo || fail "Xvfb did not start on $display"

if [ -n "${KWIRP_WINDOW_MANAGER:-}" ]; then
    "$KWIRP_WINDOW_MANAGER" >/dev/null 2>&1 &
    started $!
    wait_for 10 sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"' ||
        fail "$KWIRP_WINDOW_MANAGER did not start"
fi

(cd demo && exec env -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY XDG_RUNTIME_DIR="$runtime" "$build/app/kwirp") &
started $!

window=$(timeout 20 xdotool search --sync --onlyvisible --name '^KWIRP online  -  ' | head -n 1) ||
    fail "the window did not appear"
sleep 0.5 # the window fits its outer size once the frame is known

x_geometry "$window"
echo "$check: outer geometry ${outer_width}x${outer_height} at ${outer_left},${outer_top};" \
    "window ${client_width}x${client_height}"
[ "$outer_left,$outer_top" = "192,107" ] || fail "the window is at $outer_left,$outer_top, not at 192,107"
[ "${outer_width}x${outer_height}" = "490x375" ] ||
    fail "the window is ${outer_width}x${outer_height} with its frame, not 490x375"
check_size "$outer_width" "$outer_height" "$client_width" "$client_height"

# Pointer over the window gives it the keyboard without a window manager; the phrase box has the focus.
xdotool mousemove --window "$window" 300 250
type_phrase
sleep 0.7

import -window root "$work/screen.png"
$convert "$work/screen.png" -crop "${outer_width}x${outer_height}+${outer_left}+${outer_top}" +repage "$shot"
$convert "$work/screen.png" -crop "${client_width}x${client_height}+${client_left}+${client_top}" +repage \
    "$work/client.png"
check_painted "$work/client.png" answered
echo "$check: passed; screenshot in $shot"
