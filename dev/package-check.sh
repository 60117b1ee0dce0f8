#!/usr/bin/env bash
# The Debian package as a player meets it. Builds it (./package.sh), checks it with lintian, appstreamcli
# and desktop-file-validate, installs it with apt, then, from a scratch folder outside the source tree:
# opens the installed window through its menu entry on a virtual X screen and types a phrase, runs the
# installed tools on the installed demo, plays an adventure with its own words in the tools and the window,
# and finds every program's manual page and the catalogue. Last it
# purges the package and checks that its files, and the packages apt pulled in for it, are gone.
#
# It installs and removes packages, so it needs root or passwordless sudo; without either it says so and
# exits with 77, which ctest reports as skipped. A kwirp already installed is left alone: the check stops.
set -euo pipefail
cd "$(dirname "$0")/.."
source_tree=$PWD
check="package check"
started_at=$SECONDS

as_root=()
if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null && sudo -n true 2>/dev/null; then
        as_root=(sudo)
    else
        echo "$check: skipped: it installs the package with apt, which needs root or passwordless sudo," \
            "and this user has neither."
        exit 77
    fi
fi
apt_get() {
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -y -q -o DPkg::Lock::Timeout=600 "$@"
}
# installed_packages: every installed package, one "name:arch" a line, sorted.
installed_packages() {
    dpkg-query -W -f='${db:Status-Abbrev} ${Package}:${Architecture}\n' | awk '$1 == "ii" {print $2}' | sort
}
kwirp_known() {
    dpkg-query -W -f='${db:Status-Abbrev}' kwirp 2>/dev/null | grep -qv '^un'
}

if kwirp_known; then
    echo "$check: kwirp is already installed on this machine" \
        "(dpkg says: $(dpkg-query -W -f='${Status}' kwirp))." >&2
    echo "$check: the check installs and purges the package, so it stops rather than replace yours;" \
        "remove it first (sudo apt purge kwirp) to run the check." >&2
    exit 1
fi

dev/install-deps.sh --package xvfb xauth xdotool x11-utils imagemagick openbox python3
source dev/window-check-lib.sh
# apt_get_logged ARGS...: apt-get's output goes to a log, shown when it fails.
apt_get_logged() {
    apt_get "$@" >"$work/apt.log" 2>&1 || { cat "$work/apt.log" >&2; fail "apt-get $* failed"; }
}

deb=$(./package.sh | tee /dev/stderr | tail -n 1)
[ -f "$deb" ] || fail "./package.sh gave no package (its last line: $deb)"
deb=$(realpath "$deb")
version=$(dpkg-deb -f "$deb" Version)
# The programs' own version is the project's; the package's adds the release it was built for.
upstream_version=${version%%+*}
os_id=$(. /etc/os-release && echo "${ID:-}")
os_release=$(. /etc/os-release && echo "${VERSION_ID:-}")
if [ "$os_id" = debian ] && [ -n "$os_release" ] && [ "$version" != "$upstream_version+deb$os_release" ]; then
    fail "the package's version, $version, does not name the Debian release it was built on, $os_release"
fi
echo "$check: $deb, $(stat -c %s "$deb") bytes; Depends: $(dpkg-deb -f "$deb" Depends)"
build_seconds=$((SECONDS - started_at))

# Debian's own judges. Lintian's full output is kept next to the package.
lintian_log="${deb%.deb}.lintian.txt"
lintian --pedantic --display-info --display-experimental --show-overrides --info "$deb" 2>&1 |
    grep -v '^running with root privileges' >"$lintian_log" || true
grep -E '^[EWIPOX]: ' "$lintian_log" || true
complaints=$(grep -E '^[EW]: ' "$lintian_log" || true)
[ -z "$complaints" ] || fail "lintian finds errors or warnings that are neither fixed nor overridden:
$complaints"
unpacked="$work/unpacked"
dpkg-deb -x "$deb" "$unpacked"
appstreamcli validate-tree --no-net "$unpacked" || fail "appstreamcli rejects the package's metadata"
desktop-file-validate "$unpacked/usr/share/applications/kwirp.desktop" ||
    fail "desktop-file-validate rejects the menu entry"

# Installed as a player installs it. From here on, the package comes off again however the check ends.
before=$(installed_packages)
installed=false
purged=false
purge_on_exit() {
    local status=$?
    cleanup
    if $installed && ! $purged; then
        echo "$check: purging kwirp after the failure above" >&2
        apt_get purge kwirp >/dev/null 2>&1 || echo "$check: could not purge kwirp: do it by hand" >&2
    fi
    exit "$status"
}
trap purge_on_exit EXIT
install_started=$SECONDS
installed=true
apt_get_logged install "$deb"
pulled_in=$(comm -13 <(echo "$before") <(installed_packages) | grep -v '^kwirp:' || true)
echo "$check: installed with apt-get in $((SECONDS - install_started)) s; it pulled in:" \
    "${pulled_in:-nothing, all was here}"
files=$(dpkg-query -L kwirp)

outside="$work/outside"
mkdir "$outside"
cd "$outside"
programs=$(grep -E '^/usr/(bin|games)/[^/]+$' <<<"$files")
demo=/usr/share/kwirp/demo

# Every program answers --version with the project's version, and --help in English and, through the
# installed catalogue, in Portuguese. No display is offered, so that the window cannot open.
answer() {
    timeout 10 env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u LANGUAGE -u LC_ALL -u LC_MESSAGES \
        LANG=C.UTF-8 "$@" 2>&1 || true
}
# Portuguese as a Brazilian system has it, LANG=pt_BR.UTF-8 with the locale generated: the tests' own
# (KWIRP_TEST_LOCPATH), or one made here, so that the machine's locales stay as they are.
locales=${KWIRP_TEST_LOCPATH:-$work/locale}
if [ ! -d "$locales/pt_BR.UTF-8/LC_MESSAGES" ]; then
    [ -e /usr/share/i18n/locales/pt_BR ] ||
        fail "the pt_BR.UTF-8 locale cannot be made: /usr/share/i18n/locales/pt_BR is missing (Debian's locales package)"
    mkdir -p "$locales"
    localedef -i pt_BR -f UTF-8 "$locales/pt_BR.UTF-8" >"$work/localedef.log" 2>&1 ||
        fail "localedef could not make the pt_BR.UTF-8 locale: $(cat "$work/localedef.log")"
fi
portuguese=(LANG=pt_BR.UTF-8 LOCPATH="$locales")
[ "$(answer "${portuguese[@]}" locale 2>&1 | grep -c 'Cannot set\|cannot set')" = 0 ] ||
    fail "the pt_BR.UTF-8 locale in $locales does not work: $(answer "${portuguese[@]}" locale)"
catalogue=/usr/share/locale/pt_BR/LC_MESSAGES/kwirp.mo
grep -qx "$catalogue" <<<"$files" || fail "the package does not install $catalogue"
for program in $programs; do
    name=$(basename "$program")
    said=$(answer "$program" --version | head -n 1)
    [ "$said" = "$name $upstream_version" ] ||
        fail "$program --version says \"$said\", not \"$name $upstream_version\""
    [ "$(answer "$program" --help)" != "$(answer "${portuguese[@]}" "$program" --help)" ] ||
        fail "$program --help is the same under LANG=pt_BR.UTF-8 (a working locale) as in English: it does not find $catalogue"
done
echo "$check: every program tells its version, $upstream_version, and helps in English and Portuguese"

# The authors' tools on the installed demo.
played=$(printf 'pegue a mala\n' | kwirp-play "$demo") || fail "kwirp-play failed on $demo: $played"
{ grep -qx '  file: 001001000.txt' <<<"$played" && grep -q 'message: Você pegou a mala' <<<"$played"; } ||
    fail "kwirp-play did not play PEGUE A MALA on $demo:
$played"
checked=$(kwirp-check "$demo") || fail "kwirp-check finds problems in $demo:
$checked"
grep -q 'no problems found' <<<"$checked" || fail "kwirp-check did not sum up $demo: $checked"
echo "$check: kwirp-play and kwirp-check ran on $demo"

# Each program's manual page, in English and in Portuguese, as man finds it.
for program in $programs; do
    name=$(basename "$program")
    for language in en pt_BR; do
        page=$(man -L "$language" -w "$name" 2>/dev/null) || fail "man -L $language finds no page for $name"
        grep -qx "$page" <<<"$files" ||
            fail "man -L $language $name finds $page, which the package did not install"
    done
    [[ "$(man -L pt_BR -w "$name")" == */pt_BR/* ]] || fail "$name has no Portuguese manual page"
done
echo "$check: every program has its manual page in English and in Portuguese"

# The player's documentation, in both languages, is what ships: not the README of those who build KWIRP.
for doc in README.md.gz README.pt-BR.md.gz; do
    grep -qx "/usr/share/doc/kwirp/$doc" <<<"$files" || fail "the package does not install /usr/share/doc/kwirp/$doc"
    zgrep -q 'apt autoremove --purge' "/usr/share/doc/kwirp/$doc" ||
        fail "/usr/share/doc/kwirp/$doc does not say how to remove what apt installed for KWIRP"
    ! zgrep -q 'play\.sh\|build/' "/usr/share/doc/kwirp/$doc" ||
        fail "/usr/share/doc/kwirp/$doc speaks of building KWIRP, which a player who installed it does not"
done

# The manual pages' examples, exactly as written, each in its page's language, with a player's PATH.
player_path=/usr/local/bin:/usr/bin:/bin:/usr/local/games:/usr/games
mapfile -t english_pages < <(grep -E '^/usr/share/man/man[0-9]/[^/]+\.gz$' <<<"$files")
mapfile -t portuguese_pages < <(grep -E '^/usr/share/man/pt_BR/man[0-9]/[^/]+\.gz$' <<<"$files")
for language in en pt_BR; do
    if [ "$language" = en ]; then
        pages=("${english_pages[@]}") locale=(LANG=C.UTF-8)
    else
        pages=("${portuguese_pages[@]}") locale=("${portuguese[@]}")
    fi
    said=$(env -u LANGUAGE -u LC_ALL -u LC_MESSAGES "${locale[@]}" PATH="$player_path" \
        /usr/bin/python3 "$source_tree/dev/man_examples.py" "${pages[@]}" 2>&1) ||
        fail "the manual pages' examples ($language) do not do what they say:
$said"
    echo "$check: manual pages in $language: $said"
done

# What software centres show of it, as AppStream reads the installed metadata: the summary in English and,
# for a Brazilian system, in Portuguese, and a search for a Portuguese word finds it. The cache is a
# scratch one, so the machine's own stays as it was.
appstream_cache="$work/appstream-cache"
appstream_version=$(appstreamcli --version | tail -n 1 | sed 's/.*: //')
appstreamcli refresh-cache --force --cachepath "$appstream_cache" >"$work/appstream.log" 2>&1 ||
    fail "appstreamcli could not read the installed metadata: $(cat "$work/appstream.log")"
for language in en pt_BR; do
    locale=(LANG=C.UTF-8)
    summary="Type commands in Portuguese, and the adventure answers"
    if [ "$language" = pt_BR ]; then
        locale=("${portuguese[@]}")
        summary="Digite comandos em português, e a aventura responde"
    fi
    shown=$(env "${locale[@]}" appstreamcli get --cachepath "$appstream_cache" example.kwirp.kwirp 2>&1) ||
        fail "appstreamcli does not find example.kwirp.kwirp: $shown"
    # Its labels ("Summary:", "Resumo:") are in the system's language too.
    sed -n 's/^[^:]*: //p' <<<"$shown" | grep -qxF "$summary" ||
        fail "AppStream $appstream_version shows a $language system not \"$summary\" but:
$shown"
done
found=$(env "${portuguese[@]}" appstreamcli search --cachepath "$appstream_cache" aventura 2>&1) || true
grep -q 'example.kwirp.kwirp' <<<"$found" ||
    fail "appstreamcli search aventura, on a Brazilian system, does not find KWIRP: $found"
echo "$check: AppStream $appstream_version shows KWIRP in English and in Portuguese"

# The menu entry's command, started in its folder as a desktop starts it, on a virtual X screen.
entry=/usr/share/applications/kwirp.desktop
exec_line=$(sed -n 's/^Exec=//p' "$entry")
folder=$(sed -n 's/^Path=//p' "$entry")
# shoot_answered CLIENT_PNG: the screen, and the window's own area of it, once its message line shows an
# answer, for up to 5 s: a loaded machine paints the answer later than an idle one, and check_painted then
# says what is missing.
shoot_answered() {
    local tries=0
    while :; do
        import -window root "$work/screen.png"
        $convert "$work/screen.png" -crop "${client_width}x${client_height}+${client_left}+${client_top}" +repage "$1"
        [ "$($convert "$1" -crop 120x12+200+46 +repage -unique-colors -format '%w' info:)" -gt 1 ] && return
        tries=$((tries + 1))
        [ "$tries" -lt 20 ] || return 0
        sleep 0.25
    done
}
read -ra command <<<"${exec_line//%[fFuUick]/}"
display=$(free_x_display 90 130)
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp -noreset >/dev/null 2>&1 &
started $!
export DISPLAY=$display
wait_for 5 xdpyinfo || fail "Xvfb did not start on $display"
(cd "$folder" && exec env -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY XDG_RUNTIME_DIR="$runtime" "${command[@]}") &
window_pid=$!
started "$window_pid"
window=$(timeout 20 xdotool search --sync --onlyvisible --name '^KWIRP online  -  ' | head -n 1) ||
    fail "the menu entry's command ($exec_line, in $folder) opened no window"
[ "$(readlink "/proc/$window_pid/exe")" = /usr/games/kwirp ] ||
    fail "the window is not the installed program but $(readlink "/proc/$window_pid/exe")"
[ "$(readlink "/proc/$window_pid/cwd")" = "$demo" ] ||
    fail "the program runs in $(readlink "/proc/$window_pid/cwd"), not in the installed demo $demo"
sleep 0.5
x_geometry "$window"
[ "$outer_left,$outer_top ${outer_width}x$outer_height" = "192,107 490x375" ] ||
    fail "the window is ${outer_width}x$outer_height at $outer_left,$outer_top, not 490x375 at 192,107"
xdotool mousemove --window "$window" 300 250
type_phrase
shoot_answered "${deb%.deb}.window.png"
check_painted "${deb%.deb}.window.png" answered
stop "$window_pid"
echo "$check: the menu entry started $exec_line in $folder; it answered pegue a mala"

# An adventure with its own words, accented ones among them, in a folder of the player's: the installed
# tools play and check it, and the installed window, started there, lists its words and plays a phrase typed
# with an accent. The lists hold three verbs and two nouns, where the window's built-in ones hold one of
# each; the answer fills the message line's three lines, where a phrase played against the built-in words
# would answer "Comando desconhecido." on one.
adventure="$work/aventura"
mkdir "$adventure"
printf '# Os verbos.\n:OLHAR:OLHE:\n:PEGAR:PEGUE:\n:ABRIR:ABRA:\n' >"$adventure/verbos.txt"
printf ':FÓSFORO:\n:BAÚ:\n' >"$adventure/substantivos.txt"
answer_text="Você abre a porta do porão e desce a escada úmida. Lá embaixo, à luz fraca da lanterna, vê um baú de \
madeira escura com uma fechadura de ferro e um bilhete: NÃO ABRA Cuidado! Ouça. Espere."
printf '// ABRA O BAÚ\r\nmsg %s\r\n' "$answer_text" | iconv -f UTF-8 -t WINDOWS-1252 >"$adventure/003002000.txt"
played=$(cd "$adventure" && printf 'abra o baú\n' | kwirp-play 2>&1) ||
    fail "kwirp-play failed on an adventure with its own words: $played"
[ "$played" = "> ABRA O BAÚ
  file: 003002000.txt
  message: $answer_text" ] || fail "kwirp-play did not play ABRA O BAÚ with the adventure's own words:
$played"
checked=$(cd "$adventure" && kwirp-check 2>&1) || fail "kwirp-check finds problems in the adventure: $checked"
grep -q 'no problems found' <<<"$checked" || fail "kwirp-check did not pass the adventure: $checked"
(cd "$adventure" && exec env -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY XDG_RUNTIME_DIR="$runtime" \
    PATH="$player_path" kwirp) &
window_pid=$!
started "$window_pid"
window=$(timeout 20 xdotool search --sync --onlyvisible --name '^KWIRP online  -  ' | head -n 1) ||
    fail "the window opened no window in $adventure"
sleep 0.5
x_geometry "$window"
xdotool mousemove --window "$window" 300 250
xdotool key --delay 50 ctrl+a
# xdotool reads what it types in the locale's character set: in the C locale, Debian 13's refuses the ú.
LC_ALL=C.UTF-8 xdotool type --delay 40 'abra o baú'
xdotool key Return
shot="${deb%.deb}.adventure.png"
shoot_answered "$shot"
check_painted "$shot" answered
ink() { [ "$($convert "$shot" -crop "$1" +repage -unique-colors -format '%w' info:)" -gt 1 ]; }
ink 100x8+10+130 || fail "Verbos does not list the adventure's third verb, :ABRIR:ABRA: ($shot)"
ink 100x8+135+115 || fail "Palavs does not list the adventure's second noun, :BAÚ: ($shot)"
ink 300x8+8+72 || fail "the answer to ABRA O BAÚ, three lines long, does not reach the message line's third line ($shot)"
stop "$window_pid"
echo "$check: in an adventure with its own words, the tools played and checked ABRA O BAÚ, and the window" \
    "listed its words and answered it ($shot)"

# The example of man kwirp as a player follows it, in a window manager's frame: its commands in a shell
# with a player's PATH, then the keys the page names (Ctrl+A over the box's "Frase", the phrase, Enter).
openbox >/dev/null 2>&1 &
started $!
wait_for 5 sh -c "xprop -root _NET_SUPPORTING_WM_CHECK | grep -q window" || fail "openbox did not start"
example=$(/usr/bin/python3 "$source_tree/dev/man_examples.py" --window /usr/share/man/man6/kwirp.6.gz) ||
    fail "man kwirp has no example that opens the window"
(cd "$outside" && exec env -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY XDG_RUNTIME_DIR="$runtime" \
    PATH="$player_path" bash -e -c "$example") &
started $!
window=$(timeout 20 xdotool search --sync --onlyvisible --name '^KWIRP online  -  ' | head -n 1) ||
    fail "man kwirp's example opened no window:
$example"
window_pid=$(xdotool getwindowpid "$window")
started "$window_pid"
[ "$(readlink "/proc/$window_pid/cwd")" = "$demo" ] ||
    fail "man kwirp's example runs the window in $(readlink "/proc/$window_pid/cwd"), not in $demo"
sleep 0.5
xdotool windowactivate --sync "$window" 2>/dev/null || true
x_geometry "$window"
type_phrase
shoot_answered "$work/example-client.png"
check_painted "$work/example-client.png" answered
$convert "$work/screen.png" -crop "${outer_width}x${outer_height}+${outer_left}+${outer_top}" +repage \
    "${deb%.deb}.man-example.png"
stop "$window_pid"
echo "$check: man kwirp's example, followed as written, answered pegue a mala (${deb%.deb}.man-example.png)"

# Purged, nothing of it stays: not its files, not the packages apt pulled in for it alone.
cd /
purge_started=$SECONDS
apt_get_logged purge kwirp
purged=true
if [ -n "$pulled_in" ]; then
    # What nothing needs any more, of what came for kwirp; never what was there before or came otherwise.
    unneeded=$(apt-get -s autoremove | awk '$1 == "Remv" {print $2}' | sort)
    mapfile -t leftovers < <(comm -12 <(sed 's/:.*//' <<<"$pulled_in" | sort) <(echo "$unneeded"))
    [ ${#leftovers[@]} -eq 0 ] || apt_get_logged purge "${leftovers[@]}"
fi
! kwirp_known || fail "kwirp is still known to dpkg after the purge: $(dpkg-query -W -f='${Status}' kwirp)"
while IFS= read -r path; do
    if [ -d "$path" ] && [ ! -L "$path" ]; then
        # A folder stays while other packages own it or files of theirs are in it.
        if [ -z "$(ls -A "$path")" ] && ! dpkg-query -S "$path" >/dev/null 2>&1; then
            fail "the purge left the empty folder $path"
        fi
    elif [ -e "$path" ] || [ -L "$path" ]; then
        fail "the purge left $path"
    fi
done <<<"$files"
remaining=$(comm -12 <(echo "$pulled_in") <(installed_packages))
[ -z "$remaining" ] || fail "the purge left packages that apt pulled in for kwirp: $remaining"
echo "$check: purged in $((SECONDS - purge_started)) s; its $(wc -l <<<"$files") files and folders are" \
    "gone, and so is what apt pulled in for it"
echo "$check: passed in $((SECONDS - started_at)) s (building the package: $build_seconds s);" \
    "lintian's output is in $lintian_log"
