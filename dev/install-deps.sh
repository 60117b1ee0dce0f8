#!/usr/bin/env bash
# Installs what KWIRP needs to build, run and test on Debian or Ubuntu, and nothing that is already there.
# Further package names given as arguments are installed too; --checks adds what the checks of the real
# window, which ./test.sh runs, need, and --package what ./package.sh needs to build the Debian package.
#
# Only the packages named are installed, without the ones they merely recommend: every package the
# program, its tests and its checks use is named here or by the script that needs it. The package
# manager's own output goes to a log, which is shown only when the install fails.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

# qt6-wayland lets the window run natively in a Wayland session without Xwayland.
packages=(cmake ninja-build g++ qt6-base-dev qt6-qpa-plugins qt6-wayland fonts-liberation desktop-file-utils)
# utfcpp: UTF-8 for the authors' library, header-only, so that it builds for the desktop and for the browser.
packages+=(libutfcpp-dev)
# gettext: msgfmt compiles the message catalogues (po/) at build time, xgettext refreshes po/kwirp.pot.
packages+=(gettext)
# kwirp-check --spell: the Hunspell library (found with pkgconf's pkg-config) and Debian's Brazilian
# Portuguese dictionary, which its tests check against.
packages+=(libhunspell-dev pkgconf hunspell-pt-br)
# man-db: the tests show each manual page with man and read its NAME line with lexgrog, as lintian does.
packages+=(man-db)
node_folders=() # npm packages: the folders whose package-lock.json pins them
if [ "${1:-}" = --checks ]; then
    shift
    # The layout check of the C++ sources: clang-format 19, which Debian 12 and 13 both carry (Debian 12's
    # default clang-format, 14, lays the tree out alike and serves where 19 is missing).
    packages+=(clang-format-19)
    # The window checks: virtual X screens and a window manager; GNOME's compositor with Xwayland, its
    # session bus and the software renderer it draws with; weston; and the tools that measure the window,
    # type into it and look at it.
    packages+=(xvfb xauth openbox mutter xwayland dbus-daemon libgl1-mesa-dri weston xdotool x11-utils imagemagick)
    # The screen-reader check: Orca reading the real window over the accessibility bus, speaking through
    # speech-dispatcher and its espeak-ng module into ALSA's null device. ALSA comes with the audio plugins,
    # under its Debian 12 name (libasound2) or its Debian 13 one (libasound2t64); naming either here would
    # leave it missing on the other release, and installed again at every run.
    packages+=(dbus at-spi2-core python3-pyatspi orca speech-dispatcher speech-dispatcher-espeak-ng
        speech-dispatcher-audio-plugins)
    # The browser edition: emcc compiles the core for it (its optimiser runs on nodejs), fonttools cuts
    # its fonts to WOFF2 (with brotli), and its tests drive the page in the three engines people browse
    # with: headless chromium through chromedriver, Firefox ESR through the WebDriver BiDi server it carries
    # (a small client over python3-websockets; Debian ships no geckodriver), and WebKitGTK through
    # WebKitWebDriver and selenium under Xvfb (xvfb and xauth are above); and chromium with its window under
    # Xvfb where the studio writes on disk, its prompt answered by xdotool (above).
    packages+=(emscripten nodejs python3-fonttools python3-brotli chromium chromium-driver python3
        python3-selenium firefox-esr python3-websockets webkit2gtk-driver)
    # esbuild bundles the page's and the studio's script modules into each offline page; nlohmann-json3-dev
    # (header-only) writes the JSON the page making and the studio's engine give the scripts.
    packages+=(esbuild nlohmann-json3-dev)
    # The tests in Portuguese run under LANG=pt_BR.UTF-8, a locale they make with localedef from the
    # definitions in locales (a fresh system has none generated).
    packages+=(locales)
    # The browser tests' accessibility checker, axe-core from npm, which they inject into the page. Node
    # may bring its own npm; Debian's comes as a package of its own.
    node_folders+=(tests/web/browser)
    # The layout and lint checks of the JavaScript (prettier, eslint) and the Python (ruff, built to
    # WebAssembly, so that both releases run the same version).
    node_folders+=(tests/format)
    command -v npm >/dev/null || packages+=(npm)
fi
# Building the Debian package (./package.sh): Debian's build flags and dpkg-shlibdeps (dpkg-dev; cpack
# finds the binaries for it with file), every program the package holds (kwirp-web and its fonts
# included), and the tools that check the package and its metadata.
if [ "${1:-}" = --package ]; then
    shift
    packages+=(dpkg-dev file)
    packages+=(emscripten nodejs python3-fonttools python3-brotli)
    # The page's script bundled by esbuild; the JSON kwirp-web writes, by nlohmann-json3-dev.
    packages+=(esbuild nlohmann-json3-dev)
    packages+=(lintian appstream desktop-file-utils)
    # The installed programs are heard in Portuguese under a pt_BR.UTF-8 locale made from these.
    packages+=(locales)
fi
packages+=("$@")

# After the Debian packages, since npm is one.
install_node_modules() {
    local folder
    for folder in "${node_folders[@]}"; do
        # npm leaves its own copy of the lock in node_modules: newer than the lock means installed from it.
        [ "$root/$folder/node_modules/.package-lock.json" -nt "$root/$folder/package-lock.json" ] && continue
        echo "Installing with npm: the packages of $folder/package-lock.json"
        npm ci --prefix "$root/$folder" --no-audit --no-fund --ignore-scripts --loglevel=error >/dev/null
    done
}

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$package")
    fi
done
[ ${#missing[@]} -eq 0 ] && { install_node_modules; exit 0; }

if ! command -v apt-get >/dev/null; then
    echo "KWIRP needs these packages, and this machine has no apt-get to install them: ${missing[*]}" >&2
    exit 1
fi
as_root=()
[ "$(id -u)" -ne 0 ] && as_root=(sudo)
log=$(mktemp "${TMPDIR:-/tmp}/kwirp-install.XXXXXX.log")
echo "Installing with apt-get: ${missing[*]}"
if ! { "${as_root[@]}" apt-get update -q &&
        "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
            apt-get install -y -q --no-install-recommends -o DPkg::Lock::Timeout=600 "${missing[@]}"; } \
        >"$log" 2>&1; then
    cat "$log" >&2
    echo "Installing the packages failed; apt-get's output is above (and in $log)." >&2
    exit 1
fi
rm -f "$log"
install_node_modules
