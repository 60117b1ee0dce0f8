#!/usr/bin/env bash
# Opens KWIRP in a real X window on a virtual screen (Xvfb), checks the window's place and outer size with the
# X server's own tools, types a phrase, checks that the answer and the file name were painted, and saves a
# screenshot of the window.
#
#   tools/window-check.sh [screenshot.png]     (default: build/window-check.png)
#
# Set KWIRP_WINDOW_MANAGER=openbox (or another) to run the check under that window manager, with frames.
set -euo pipefail
cd "$(dirname "$0")/.."

tools/install-deps.sh xvfb xauth xdotool x11-utils imagemagick ${KWIRP_WINDOW_MANAGER:-}
build=${KWIRP_BUILD:-build/default}
if [ ! -x "$build/app/kwirp" ]; then
    cmake --preset default >/dev/null
    cmake --build --preset default --target kwirp
fi
shot=${1:-build/window-check.png}
mkdir -p "$(dirname "$shot")"
work=$(mktemp -d)
convert=/usr/bin/convert

fail() {
    echo "window check: FAILED: $*" >&2
    exit 1
}

for n in $(seq 90 130); do
    if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then
        display=":$n"
        break
    fi
done
[ -n "${display:-}" ] || fail "no free X display number"

pids=()
cleanup() {
    # The program first, then what it stands on.
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT

Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp -noreset >/dev/null 2>&1 &
pids+=($!)
export DISPLAY=$display
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
xdpyinfo >/dev/null 2>&1 || fail "Xvfb did not start on $display"

if [ -n "${KWIRP_WINDOW_MANAGER:-}" ]; then
    "$KWIRP_WINDOW_MANAGER" >/dev/null 2>&1 &
    pids+=($!)
    sleep 1
fi

runtime="$work/runtime"
mkdir -m 0700 "$runtime"
(cd demo && exec env -u QT_QPA_PLATFORM XDG_RUNTIME_DIR="$runtime" "../$build/app/kwirp") &
pids+=($!)

window=$(timeout 20 xdotool search --sync --onlyvisible --name '^KWIRP online  -  ' | head -n 1) ||
    fail "the window did not appear"
sleep 0.5 # the window fits its outer size once the frame is known

# The outer rectangle: the frame the window manager put around the window, or the window itself.
frame=$window
while :; do
    parent=$(xwininfo -children -id "$frame" | sed -n 's/^ *Parent window id: \(0x[0-9a-f]*\).*/\1/p')
    root=$(xwininfo -root | sed -n 's/^xwininfo: Window id: \(0x[0-9a-f]*\).*/\1/p')
    [ "$parent" = "$root" ] && break
    frame=$parent
done
read -r left top width height < <(xwininfo -id "$frame" |
    awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4} /Width:/{w=$2} /Height:/{h=$2} END{print x, y, w, h}')
echo "window check: outer geometry ${width}x${height} at ${left},${top}"
[ "$left,$top" = "192,107" ] || fail "the window is at $left,$top, not at 192,107"
[ "${width}x${height}" = "490x375" ] || fail "the window is ${width}x${height} with its frame, not 490x375"

# Pointer over the window gives it the keyboard without a window manager; the phrase box has the focus.
xdotool mousemove --window "$window" 300 250
xdotool key --delay 50 ctrl+a
xdotool type --delay 40 'pegue a mala'
xdotool key Return
sleep 0.7

read -r inner_left inner_top < <(xwininfo -id "$window" |
    awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4} END{print x, y}')
import -window root "$work/screen.png"
$convert "$work/screen.png" -crop "${width}x${height}+${left}+${top}" +repage "$shot"
$convert "$work/screen.png" -crop "482x345+${inner_left}+${inner_top}" +repage "$work/client.png"

pixel() { $convert "$work/client.png" -format "%[pixel:p{$1,$2}]" info:; }
colours() { $convert "$work/client.png" -crop "$1" +repage -unique-colors -format '%w' info:; }
[ "$(pixel 355 82)" = "srgb(161,184,195)" ] || fail "the message line's background is $(pixel 355 82)"
[ "$(pixel 355 36)" = "srgb(192,192,192)" ] || fail "the phrase box's background is $(pixel 355 36)"
# The demo's answer is long and the initial "Mensag" short: text far to the right means the answer was
# painted. Likewise "001001000.txt" reaches further than "Label2".
[ "$(colours 120x12+200+46)" -gt 1 ] || fail "the answer was not painted in the message line"
[ "$(colours 30x12+335+197)" -gt 1 ] || fail "the response file's name was not painted"
echo "window check: passed; screenshot in $shot"
