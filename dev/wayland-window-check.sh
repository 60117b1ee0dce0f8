#!/usr/bin/env bash
# Opens KWIRP in a Wayland session without Xwayland, where it runs as a native Wayland client: in weston.
# The place is the compositor's there; the size is the program's. Measures the window twice over: as the
# program reports it (its kwirp.window diagnostic, turned on through QT_LOGGING_RULES) and in weston's own
# screenshot of its output. Two runs:
#
#  1. weston's headless backend, the Wayland-only session itself. It has no seat, so no keyboard reaches any
#     window there: the window is measured and its first paint checked.
#  2. weston's X11 backend on a virtual X screen (Xvfb), where weston's seat takes the keys the X server gets:
#     a phrase is typed into the window, still a native Wayland client, and its answer checked.
#
#   dev/wayland-window-check.sh [screenshot.png]     (default: build/window-check-wayland.png)
set -euo pipefail
cd "$(dirname "$0")/.."

dev/install-deps.sh weston qt6-wayland xvfb xdotool x11-utils imagemagick
check="window check (Wayland, weston)"
source dev/window-check-lib.sh
kwirp_built
shot=${1:-build/window-check-wayland.png}
mkdir -p "$(dirname "$shot")"
export XDG_RUNTIME_DIR=$runtime

# A plain background and no panel, so that the window is all that differs from the background.
cat >"$work/weston.ini" <<'EOF'
[shell]
background-color=0xff204060
panel-position=none
locking=false
EOF

# start_weston NAME BACKEND-OPTIONS...: weston on the socket NAME, with the screenshot protocol (--debug)
# and the software renderer, which can read its output back.
start_weston() {
    local name=$1
    shift
    weston --config="$work/weston.ini" --debug --use-pixman --socket="$name" --width=1024 --height=768 "$@" \
        >"$work/$name.log" 2>&1 &
    started $!
    wait_for 20 test -S "$runtime/$name" || fail "weston did not start: $(tail -n 5 "$work/$name.log")"
}

# open_window NAME [ENVIRONMENT...]: starts the program on weston's socket NAME, with no X display in its
# environment unless one is given, and waits for its report of its geometry.
open_window() {
    local name=$1
    shift
    (cd demo && exec env -u DISPLAY -u QT_QPA_PLATFORM WAYLAND_DISPLAY="$name" \
        QT_LOGGING_RULES=kwirp.window.debug=true "$@" "$build/app/kwirp" 2>"$work/kwirp-$name.log") &
    started $!
    wait_for 20 grep -q 'kwirp.window: outer' "$work/kwirp-$name.log" || fail "the program reported no geometry"
    sleep 1 # the first frame, decorations included, reaches the screen
}

# measure NAME: the last geometry the program reported, and the window as weston shows it. Sets
# outer_{left,top,width,height} (on weston's output) and client_{left,top,width,height}.
measure() {
    local line
    line=$(grep 'kwirp.window: outer' "$work/kwirp-$1.log" | tail -n 1)
    read -r outer_width outer_height qt_outer_left qt_outer_top client_width client_height qt_client_left qt_client_top < <(
        echo "$line" | sed 's/.*outer \([0-9]*\)x\([0-9]*\) at \([-0-9]*\),\([-0-9]*\); client \([0-9]*\)x\([0-9]*\) at \([-0-9]*\),\([-0-9]*\).*/\1 \2 \3 \4 \5 \6 \7 \8/')
    echo "$check: $1: the program reports outer ${outer_width}x${outer_height}; window ${client_width}x${client_height}"
    check_size "$outer_width" "$outer_height" "$client_width" "$client_height"
    [ "${outer_width}x${outer_height}" = "490x375" ] || fail "$1: the window is ${outer_width}x${outer_height}, not 490x375"

    screenshot "$1"
    local shown
    shown=$($convert "$work/$1.png" -format '%@' info:)
    echo "$check: $1: weston shows the window as $shown"
    [ "${shown%%+*}" = "${outer_width}x${outer_height}" ] ||
        fail "$1: weston shows the window as ${shown%%+*}, the program says ${outer_width}x${outer_height}"
    IFS=+ read -r _ outer_left outer_top <<<"$shown"
    client_left=$((outer_left + qt_client_left - qt_outer_left))
    client_top=$((outer_top + qt_client_top - qt_outer_top))
    crop_client "$1"
}

# screenshot NAME: weston's picture of its output, in $work/NAME.png.
screenshot() {
    rm -rf "$work/shots"
    mkdir "$work/shots"
    (cd "$work/shots" && WAYLAND_DISPLAY=$1 timeout 10 weston-screenshooter) || fail "$1: weston took no screenshot"
    mv "$work"/shots/*.png "$work/$1.png"
}

# crop_client NAME: the window's own area of the last screenshot, in $work/NAME-client.png.
crop_client() {
    $convert "$work/$1.png" -crop "${client_width}x${client_height}+${client_left}+${client_top}" +repage \
        "$work/$1-client.png"
}

# 1. The Wayland-only session.
start_weston kwirp-headless-$$ --backend=headless-backend.so
open_window kwirp-headless-$$
measure kwirp-headless-$$
check_painted "$work/kwirp-headless-$$-client.png"
echo "$check: headless: measured; weston's headless backend has no seat, so the phrase is typed in the next run"
stop "${pids[-1]}"
# An X display that no longer answers (a DISPLAY left over in the environment) costs nothing but Qt's
# warnings: the program falls back to Wayland.
open_window kwirp-headless-$$ DISPLAY="$(free_x_display 600 700)"
measure kwirp-headless-$$
echo "$check: headless: with a DISPLAY that nothing serves, the window opened on Wayland all the same"

# 2. A phrase typed: weston's seat fed by a virtual X screen.
display=$(free_x_display 171 210)
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp -noreset >/dev/null 2>&1 &
started $!
export DISPLAY=$display
wait_for 5 xdpyinfo || fail "Xvfb did not start on $display"
start_weston kwirp-x11-$$ --backend=x11-backend.so
output=$(timeout 20 xdotool search --sync --onlyvisible --class '^Weston Compositor$' | head -n 1) ||
    fail "weston's window did not appear on $display"
open_window kwirp-x11-$$
measure kwirp-x11-$$
# A click in the phrase box gives the window the keyboard.
xdotool mousemove --window "$output" $((client_left + 300)) $((client_top + 30)) click 1
sleep 0.3
type_phrase
sleep 0.7
# Now weston's on-screen keyboard may show below the window, as for any focused text box: the window is
# not measured again, only looked at where it was.
screenshot kwirp-x11-$$
crop_client kwirp-x11-$$
check_painted "$work/kwirp-x11-$$-client.png" answered
$convert "$work/kwirp-x11-$$.png" -crop "${outer_width}x${outer_height}+${outer_left}+${outer_top}" +repage "$shot"
echo "$check: a phrase typed into the native Wayland window was answered; screenshot in $shot"
echo "$check: passed"
