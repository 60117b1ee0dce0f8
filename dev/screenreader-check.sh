#!/usr/bin/env bash
# What a blind player hears: KWIRP read by the Orca screen reader on a virtual X screen, its speech going
# through speech-dispatcher into a null sound device. Types as a player does and checks what Orca spoke after
# each Enter. With --page, the same for the adventure's web page, opened from file:// in Chromium. With
# --studio, an author's walk through the studio in Chromium, with the keyboard alone.
#
#   dev/screenreader-check.sh [--page | --studio] [BUILD_DIR]     (default: build/default)
#
# Set KWIRP_KEEP_SCREENREADER_LOGS=1 to keep Orca's debug file and the other logs.
set -euo pipefail
cd "$(dirname "$0")/.."

page=()
studio=false
if [ "${1:-}" = --page ]; then
    page=(--page)
    shift
elif [ "${1:-}" = --studio ]; then
    studio=true
    shift
fi
build=${1:-${KWIRP_BUILD:-build/default}}
dev/install-deps.sh --checks
if $studio; then
    if [ ! -f "$build/kwirp-studio.html" ]; then
        cmake --preset default >/dev/null
        cmake --build --preset default --target kwirp_studio
    fi
    exec dbus-run-session -- /usr/bin/python3 dev/screenreader_studio.py "$build/kwirp-studio.html" \
        2> >(grep -v -e 'Failed to set fd limit' -e 'Activating service name=' -e 'Successfully activated service' >&2)
fi
program=$build/app/kwirp
target=kwirp
if [ ${#page[@]} -gt 0 ]; then
    program=$build/tools/kwirp-web
    target=kwirp-web
fi
if [ ! -x "$program" ]; then
    cmake --preset default >/dev/null
    cmake --build --preset default --target "$target"
fi
# A private session bus, so that the accessibility bus, Orca and the program meet nobody else's.
exec dbus-run-session -- /usr/bin/python3 dev/screenreader_check.py "${page[@]}" "$program" demo \
    2> >(grep -v -e 'Failed to set fd limit' -e 'Activating service name=' -e 'Successfully activated service' >&2)
