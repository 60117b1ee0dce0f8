# Shared by the window checks, which source it after setting `check`: a clear failure, the processes they
# start torn down in reverse order, bounded waits, and the window's geometry and paint as a player meets them.
# shellcheck shell=bash

convert=/usr/bin/convert # /usr/local/bin/convert may be another program
work=$(mktemp -d)
pids=()

fail() {
    echo "$check: FAILED: $*" >&2
    exit 1
}

# Each started process is ended when the check ends, however it ends: the program first, then what it
# stands on. One that does not go within three seconds is killed.
started() { pids+=("$1"); }
end_process() {
    kill "$1" 2>/dev/null || return 0
    for _ in $(seq 30); do kill -0 "$1" 2>/dev/null || return 0; sleep 0.1; done
    kill -KILL "$1" 2>/dev/null || true
}
# stop PID: ends one of the started processes before the check ends.
stop() {
    local i
    end_process "$1"
    for i in "${!pids[@]}"; do [ "${pids[i]}" != "$1" ] || unset 'pids[i]'; done
    pids=("${pids[@]}")
}
cleanup() {
    local i
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do end_process "${pids[i]}"; done
    rm -rf "$work"
}
trap cleanup EXIT

# wait_for SECONDS COMMAND...: runs COMMAND every tenth of a second until it succeeds, for at most SECONDS.
wait_for() {
    local tries=$(($1 * 10))
    shift
    for _ in $(seq "$tries"); do
        "$@" >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    return 1
}

# free_x_display FIRST LAST: an X display number in that range that no server on this machine uses.
free_x_display() {
    for n in $(seq "$1" "$2"); do
        if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then
            echo ":$n"
            return 0
        fi
    done
    fail "no free X display number between $1 and $2"
}

# The program as the README's build makes it.
build=$(realpath -m "${KWIRP_BUILD:-build/default}")
kwirp_built() {
    if [ ! -x "$build/app/kwirp" ]; then
        cmake --preset default >/dev/null
        cmake --build --preset default --target kwirp
    fi
}

# A runtime folder of the session's own, as a desktop session gives each user.
runtime="$work/runtime"
mkdir -m 0700 "$runtime"

# x_geometry WINDOW: sets client_{left,top,width,height} from the X server, and outer_{left,top,width,height}
# from them and the frame the window manager says it drew (_NET_FRAME_EXTENTS: left, right, top, bottom).
# A bare X server draws no frame. The window manager's own frame window may be larger than what it draws
# (GNOME's holds invisible borders to grab for resizing), so it is not measured.
x_geometry() {
    read -r client_left client_top client_width client_height < <(xwininfo -id "$1" |
        awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4} /Width:/{w=$2} /Height:/{h=$2} END{print x, y, w, h}')
    local extents
    extents=$(xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.*= *//p' | tr -d ' ')
    IFS=, read -r frame_left frame_right frame_top frame_bottom <<<"${extents:-0,0,0,0}"
    outer_left=$((client_left - frame_left))
    outer_top=$((client_top - frame_top))
    outer_width=$((client_width + frame_left + frame_right))
    outer_height=$((client_height + frame_top + frame_bottom))
}

# The controls reach x = 476 and y = 341 of the window (the script view's right and bottom edges).
controls_width=476
controls_height=341

# check_size OUTER_WIDTH OUTER_HEIGHT CLIENT_WIDTH CLIENT_HEIGHT: 490 x 375 with the frame, unless the frame
# would leave the window too small for its controls; then the window keeps what they need and the frame
# grows past 490 x 375 by the difference.
check_size() {
    local frame_width=$(($1 - $3)) frame_height=$(($2 - $4))
    local want_width=$((490 - frame_width)) want_height=$((375 - frame_height))
    [ "$want_width" -ge "$controls_width" ] || want_width=$controls_width
    [ "$want_height" -ge "$controls_height" ] || want_height=$controls_height
    [ "$3x$4" = "${want_width}x$want_height" ] ||
        fail "the window is $3x$4 inside a ${frame_width}x$frame_height frame (outer $1x$2), not ${want_width}x$want_height"
}

# check_painted CLIENT_PNG [answered]: the window's own area as shown. The message line and the phrase box
# show their colours; once a phrase was answered, the demo's long answer reaches far past the initial
# "Mensag", and "001001000.txt" further than "Label2".
check_painted() {
    local image=$1
    pixel() { $convert "$image" -format "%[pixel:p{$1,$2}]" info:; }
    colours() { $convert "$image" -crop "$1" +repage -unique-colors -format '%w' info:; }
    [ "$(pixel 355 82)" = "srgb(161,184,195)" ] || fail "the message line's background is $(pixel 355 82)"
    [ "$(pixel 355 36)" = "srgb(192,192,192)" ] || fail "the phrase box's background is $(pixel 355 36)"
    # The script view's frame ends on the window's row 340, inside the window rather than cut off by its edge.
    if [ "$($convert "$image" -format '%h' info:)" -lt "$controls_height" ] ||
        [ "$(pixel 300 340)" != "srgb(184,184,184)" ]; then
        fail "the script view's bottom edge is cut off"
    fi
    if [ "${2:-}" = answered ]; then
        [ "$(colours 120x12+200+46)" -gt 1 ] || fail "the answer was not painted in the message line"
        [ "$(colours 30x12+335+197)" -gt 1 ] || fail "the response file's name was not painted"
    fi
}

# type_phrase: the keys a player presses, through the X server to whatever has the keyboard: select the
# box's initial "Frase", type over it, and press Enter.
type_phrase() {
    xdotool key --delay 50 ctrl+a
    xdotool type --delay 40 'pegue a mala'
    xdotool key Return
}
