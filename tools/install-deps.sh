#!/usr/bin/env bash
# Installs what KWIRP needs to build, run and test on Debian or Ubuntu, and nothing that is already there.
# Further package names given as arguments are installed too.
set -euo pipefail

packages=(cmake ninja-build g++ qt6-base-dev qt6-qpa-plugins fonts-liberation desktop-file-utils
    # The screen-reader check: Orca reading the real window on a virtual X screen under a window manager,
    # speaking through speech-dispatcher and its espeak-ng module into ALSA's null device.
    xvfb xauth xdotool x11-utils openbox dbus at-spi2-core python3-pyatspi orca speech-dispatcher
    speech-dispatcher-espeak-ng speech-dispatcher-audio-plugins libasound2
    "$@")

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$package")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if ! command -v apt-get >/dev/null; then
    echo "KWIRP needs these packages, and this machine has no apt-get to install them: ${missing[*]}" >&2
    exit 1
fi
as_root=()
[ "$(id -u)" -ne 0 ] && as_root=(sudo)
echo "Installing: ${missing[*]}"
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
