#!/usr/bin/env bash
# Opens KWIRP as on a GNOME desktop: inside GNOME's own compositor (mutter), run headless with a virtual
# monitor as a Wayland session with Xwayland. Checks that the program opens its window on Xwayland, at
# 192,107, and measures it with the X server's tools: the frame mutter draws (a 37-pixel title bar, no
# borders) and the window inside it. Types a phrase and checks the answer. Then starts it again as a user
# who asks for native Wayland (QT_QPA_PLATFORM=wayland), and checks the size the program reports.
#
#   tools/gnome-window-check.sh [screenshot.png]     (default: build/window-check-gnome.png)
set -euo pipefail
cd "$(dirname "$0")/.."

tools/install-deps.sh mutter xwayland dbus-daemon libgl1-mesa-dri qt6-wayland xdotool x11-utils imagemagick
check="window check (GNOME)"
source tools/window-check-lib.sh
kwirp_built
shot=${1:-build/window-check-gnome.png}
mkdir -p "$(dirname "$shot")"

# A session bus of the check's own: mutter needs one.
{ read -r bus_address; read -r bus_pid; } < <(dbus-daemon --session --fork --nopidfile --print-address=1 --print-pid=1)
started "$bus_pid"
export DBUS_SESSION_BUS_ADDRESS=$bus_address
export XDG_RUNTIME_DIR=$runtime

wayland_name=kwirp-check-$$
mutter --headless --wayland --virtual-monitor 1280x1024 --wayland-display="$wayland_name" >"$work/mutter.log" 2>&1 &
started $!
# mutter picks the X display number for Xwayland itself, and says which.
wait_for 30 grep -q 'Using public X11 display' "$work/mutter.log" ||
    fail "mutter did not start Xwayland: $(tail -n 5 "$work/mutter.log")"
display=$(sed -n 's/.*Using public X11 display \(:[0-9]*\).*/\1/p' "$work/mutter.log")
auth=$(ls "$runtime"/.mutter-Xwaylandauth.* 2>/dev/null | head -n 1)
[ -n "$auth" ] || fail "mutter left no Xwayland authority file in $runtime"
export DISPLAY=$display XAUTHORITY=$auth
wait_for 20 xdpyinfo || fail "Xwayland does not answer on $display"

# What a GNOME session on Wayland puts in a program's environment.
session=(env -u QT_QPA_PLATFORM WAYLAND_DISPLAY="$wayland_name" XDG_SESSION_TYPE=wayland XDG_CURRENT_DESKTOP=GNOME)
(cd demo && exec "${session[@]}" "$build/app/kwirp") &
started $!

window=$(timeout 20 xdotool search --sync --onlyvisible --name '^KWIRP online  -  ' | head -n 1) ||
    fail "no X window appeared: the program did not open its window on Xwayland"
wait_for 5 sh -c "xprop -id $window _NET_FRAME_EXTENTS | grep -q =" || fail "mutter drew no frame around the window"
sleep 0.5 # the window fits its outer size once the frame is known

x_geometry "$window"
echo "$check: outer geometry ${outer_width}x${outer_height} at ${outer_left},${outer_top};" \
    "window ${client_width}x${client_height}; frame left $frame_left, right $frame_right, top $frame_top," \
    "bottom $frame_bottom"
[ "$outer_left,$outer_top" = "192,107" ] || fail "the window is at $outer_left,$outer_top, not at 192,107"
check_size "$outer_width" "$outer_height" "$client_width" "$client_height"

xdotool mousemove --window "$window" 300 30 click 1
type_phrase
sleep 0.7

# Xwayland runs rootless, so its root window holds no picture: take the window's own.
import -window "$window" "$shot"
check_painted "$shot" answered
echo "$check: a phrase typed on Xwayland was answered; screenshot of the window in $shot"
kill "${pids[-1]}"
unset 'pids[-1]'

# A user's explicit choice of native Wayland stands; the window then reports its own size, as mutter places it.
(cd demo && exec "${session[@]}" QT_QPA_PLATFORM=wayland QT_LOGGING_RULES=kwirp.window.debug=true \
    "$build/app/kwirp" 2>"$work/native.log") &
started $!
wait_for 20 grep -q 'kwirp.window: outer' "$work/native.log" || fail "the program reported no geometry natively"
sleep 1
! xdotool search --onlyvisible --name '^KWIRP online  -  ' >/dev/null || fail "QT_QPA_PLATFORM=wayland was not honoured"
read -r width height client < <(sed -n 's/.*outer \([0-9]*\)x\([0-9]*\) at [-0-9,]*; client \([0-9x]*\) .*/\1 \2 \3/p' \
    "$work/native.log" | tail -n 1)
echo "$check: natively on Wayland, the program reports outer ${width}x${height}; window $client"
check_size "$width" "$height" "${client%x*}" "${client#*x}"
[ "${width}x${height}" = "490x375" ] || fail "natively the window is ${width}x${height}, not 490x375"
echo "$check: passed"
