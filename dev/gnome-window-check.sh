#!/usr/bin/env bash
# Opens KWIRP as on a GNOME desktop, inside GNOME's own compositor and window manager, mutter:
#
#  1. GNOME's Wayland session: mutter run headless with a virtual monitor, with Xwayland. The program must open
#     its window on Xwayland, at 192,107.
#  2. The same session, for a user who asks for native Wayland (QT_QPA_PLATFORM=wayland): that choice stands,
#     and the window reports its own size, since Wayland lets no outside tool ask it.
#  3. GNOME's X11 session: mutter as the window manager of a virtual X screen (Xvfb).
#
# On X, the window and the frame mutter says it drew (a title bar of 37 pixels in mutter 43, 39 in mutter 48, no
# borders) are measured with the X server's tools, and a phrase is typed and its answer checked.
#
#   dev/gnome-window-check.sh [screenshot.png]     (default: build/window-check-gnome.png)
set -euo pipefail
cd "$(dirname "$0")/.."

dev/install-deps.sh mutter xwayland dbus-daemon libgl1-mesa-dri qt6-wayland xvfb xdotool x11-utils imagemagick
check="window check (GNOME)"
source dev/window-check-lib.sh
kwirp_built
shot=${1:-build/window-check-gnome.png}
mkdir -p "$(dirname "$shot")"

# check_x_window SESSION ENVIRONMENT...: starts the program with the session's environment, finds its window on
# the X display, checks its place and size inside mutter's frame, types a phrase and checks the answer. The
# window's picture goes to $work/SESSION.png.
check_x_window() {
    local name=$1
    shift
    (cd demo && exec env -u QT_QPA_PLATFORM "$@" "$build/app/kwirp") &
    started $!
    # The program's own window, found by its process as well as its title: mutter 48 draws the frame in a
    # window of a separate client, mutter-x11-frames, which bears the same title.
    window=$(timeout 20 xdotool search --sync --onlyvisible --all --pid "$!" --name '^KWIRP online  -  ' |
        head -n 1) ||
        fail "$name: no window appeared on the X display $DISPLAY"
    wait_for 5 sh -c "xprop -id $window _NET_FRAME_EXTENTS | grep -q =" ||
        fail "$name: mutter drew no frame around the window"
    sleep 0.5 # the window fits its outer size once the frame is known

    x_geometry "$window"
    echo "$check: $name: outer geometry ${outer_width}x${outer_height} at ${outer_left},${outer_top};" \
        "window ${client_width}x${client_height}; frame left $frame_left, right $frame_right," \
        "top $frame_top, bottom $frame_bottom"
    [ "$outer_left,$outer_top" = "192,107" ] ||
        fail "$name: the window is at $outer_left,$outer_top, not at 192,107"
    check_size "$outer_width" "$outer_height" "$client_width" "$client_height"

    xdotool mousemove --window "$window" 300 30 click 1
    type_phrase
    sleep 0.7
    # Xwayland runs rootless, so its root window holds no picture: take the window's own.
    import -window "$window" "$work/$name.png"
    check_painted "$work/$name.png" answered
    echo "$check: $name: a phrase typed was answered"
    stop "${pids[-1]}"
}

# A session bus of the check's own: mutter needs one.
{ read -r bus_address; read -r bus_pid; } < <(dbus-daemon --session --fork --nopidfile --print-address=1 --print-pid=1)
started "$bus_pid"
export DBUS_SESSION_BUS_ADDRESS=$bus_address
export XDG_RUNTIME_DIR=$runtime

# 1. The Wayland session.
wayland_name=kwirp-check-$$
mutter --headless --wayland --virtual-monitor 1280x1024 --wayland-display="$wayland_name" >"$work/mutter.log" 2>&1 &
started $!
mutter_pid=$!
# mutter picks the X display number for Xwayland itself, and says which.
wait_for 30 grep -q 'Using public X11 display' "$work/mutter.log" ||
    fail "mutter did not start Xwayland: $(tail -n 5 "$work/mutter.log")"
display=$(sed -n 's/.*Using public X11 display \(:[0-9]*\).*/\1/p' "$work/mutter.log")
auth=$(find "$runtime" -maxdepth 1 -name '.mutter-Xwaylandauth.*' | head -n 1)
[ -n "$auth" ] || fail "mutter left no Xwayland authority file in $runtime"
export DISPLAY=$display XAUTHORITY=$auth
wait_for 20 xdpyinfo || fail "Xwayland does not answer on $display"

# What a GNOME session on Wayland puts in a program's environment.
session=(WAYLAND_DISPLAY="$wayland_name" XDG_SESSION_TYPE=wayland XDG_CURRENT_DESKTOP=GNOME)
check_x_window "Wayland session, Xwayland" "${session[@]}"
cp "$work/Wayland session, Xwayland.png" "$shot"

# 2. A user's explicit choice of native Wayland.
(cd demo && exec env "${session[@]}" QT_QPA_PLATFORM=wayland QT_LOGGING_RULES=kwirp.window.debug=true \
    "$build/app/kwirp" 2>"$work/native.log") &
started $!
wait_for 20 grep -q 'kwirp.window: outer' "$work/native.log" || fail "the program reported no geometry natively"
sleep 1
! xdotool search --onlyvisible --name '^KWIRP online  -  ' >/dev/null ||
    fail "QT_QPA_PLATFORM=wayland was not honoured: the window is on Xwayland"
read -r width height client < <(sed -n 's/.*outer \([0-9]*\)x\([0-9]*\) at [-0-9,]*; client \([0-9x]*\) .*/\1 \2 \3/p' \
    "$work/native.log" | tail -n 1)
echo "$check: Wayland session, native (QT_QPA_PLATFORM=wayland): the program reports outer ${width}x${height};" \
    "window $client"
# Natively the frame is the program's own (Qt's decorations), so it is known from the start; a window that
# counted none would have gone unfitted. Qt 6.4's frame leaves room for 490 x 375; Qt 6.8's GNOME-styled one,
# whose size counts the shadow around it, is too tall for the controls within 375, so check_size wants the
# controls' size inside it.
[ "${width}x${height}" != "$client" ] || fail "natively the program counts no frame around its window $client"
check_size "$width" "$height" "${client%x*}" "${client#*x}"
stop "${pids[-1]}"
stop "$mutter_pid"

# 3. The X11 session.
unset XAUTHORITY
display=$(free_x_display 171 210)
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp -noreset >/dev/null 2>&1 &
started $!
export DISPLAY=$display
wait_for 5 xdpyinfo || fail "Xvfb did not start on $display"
mutter --x11 --replace >"$work/mutter-x11.log" 2>&1 &
started $!
wait_for 20 sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"' ||
    fail "mutter did not start as the X session's window manager: $(tail -n 5 "$work/mutter-x11.log")"
check_x_window "X11 session" XDG_SESSION_TYPE=x11 XDG_CURRENT_DESKTOP=GNOME
echo "$check: passed; screenshot of the window in $shot"
