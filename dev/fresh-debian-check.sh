#!/usr/bin/env bash
# fresh-debian-check.sh RELEASE [ROOT]: runs the README's test command, ./test.sh, on a fresh Debian as a
# newcomer does. It makes a minimal Debian RELEASE (12 or 13) with debootstrap in ROOT (by default a new
# folder under /var/tmp), from the mirror this machine's apt already uses, clones the committed source into
# it, and runs ./test.sh there as root, in namespaces of its own so that nothing it starts outlives it.
# The root is removed afterwards unless KWIRP_KEEP_ROOT=1. The log is ROOT.log; its last lines are ctest's
# summary and the time the run took. Needs root, debootstrap and the network to the mirror.
# KWIRP_PACKAGE_CACHE=FOLDER keeps the downloaded packages there for the next run (each root is still made
# and installed afresh; only the downloads are saved).
set -euo pipefail
source_tree=$(cd "$(dirname "$0")/.." && pwd)

usage() {
    echo "usage: $0 12|13 [ROOT]" >&2
    exit 2
}
case "${1:-}" in
12 | bookworm) release=bookworm ;;
13 | trixie) release=trixie ;;
*) usage ;;
esac
[ "$(id -u)" -eq 0 ] || { echo "$0: debootstrap and chroot need root" >&2; exit 1; }
command -v debootstrap >/dev/null || { echo "$0: needs debootstrap (apt-get install debootstrap)" >&2; exit 1; }

# The Debian mirror and the security archive as this machine's apt sources name them, in either format.
apt_uris() {
    {
        cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null |
            awk '$1 == "deb" { for (i = 2; i <= NF; i++) if ($i ~ /^[a-z]+:\/\//) { print $i, $(i + 1); break } }'
        for file in /etc/apt/sources.list.d/*.sources; do
            [ -e "$file" ] || continue
            awk 'BEGIN { RS = ""; FS = "\n" }
                 /(^|\n)Types:[^\n]*deb([ \t]|\n|$)/ && !/(^|\n)Enabled: *no/ {
                     uri = ""; suite = ""
                     for (i = 1; i <= NF; i++) {
                         if ($i ~ /^URIs:/) { split($i, f, /[ \t]+/); uri = f[2] }
                         if ($i ~ /^Suites:/) { split($i, f, /[ \t]+/); suite = f[2] }
                     }
                     if (uri != "") print uri, suite
                 }' "$file"
        done
    } | sed 's:/*  *: :'
}
mirror=${KWIRP_DEBIAN_MIRROR:-$(apt_uris | awk '$2 !~ /-security$/ && $1 ~ /\/debian$/ { print $1; exit }')}
security=${KWIRP_DEBIAN_SECURITY:-$(apt_uris | awk '$2 ~ /-security$/ { print $1; exit }')}
[ -n "$mirror" ] || {
    echo "$0: no Debian mirror (a URI ending in /debian) in /etc/apt/sources*; set KWIRP_DEBIAN_MIRROR" >&2
    exit 1
}

root=$(realpath -m "${2:-$(mktemp -d "/var/tmp/kwirp-$release.XXXXXX")}")
log="$root.log"
mkdir -p "$root"
[ -z "$(ls -A "$root")" ] || { echo "$0: $root is not empty" >&2; exit 1; }
cleanup() {
    if [ "${KWIRP_KEEP_ROOT:-0}" = 1 ]; then
        echo "The root stays in $root"
    else
        rm -rf --one-file-system "$root"
    fi
}
trap cleanup EXIT
exec > >(tee "$log") 2>&1
start=$(date +%s)

echo "Making a fresh Debian $release (minbase) in $root from $mirror"
cache=()
package_cache=""
if [ -n "${KWIRP_PACKAGE_CACHE:-}" ]; then
    package_cache=$(realpath -m "$KWIRP_PACKAGE_CACHE/$release")
    mkdir -p "$package_cache"
    cache=(--cache-dir="$package_cache")
fi
debootstrap --variant=minbase "${cache[@]}" "$release" "$root" "$mirror" >"$root.debootstrap.log" 2>&1 || {
    tail -20 "$root.debootstrap.log"
    exit 1
}
{
    echo "Types: deb"
    echo "URIs: $mirror"
    echo "Suites: $release $release-updates"
    echo "Components: main"
    echo "Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg"
    if [ -n "$security" ]; then
        echo
        echo "Types: deb"
        echo "URIs: $security"
        echo "Suites: $release-security"
        echo "Components: main"
        echo "Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg"
    fi
} >"$root/etc/apt/sources.list.d/debian.sources"
rm -f "$root/etc/apt/sources.list"
# The root is thrown away afterwards, so dpkg need not wait for each of the thousand packages' files to
# reach the disk.
echo force-unsafe-io >"$root/etc/dpkg/dpkg.cfg.d/kwirp-unsafe-io"
# A root has no init: the services that packages install are started by the tests that need them.
printf '#!/bin/sh\nexit 101\n' >"$root/usr/sbin/policy-rc.d"
chmod 755 "$root/usr/sbin/policy-rc.d"
# The root reaches the network as this machine does: its name servers, and the certificate authorities it
# adds to Debian's (a proxy's, say), for apt's packages and npm's alike.
cp /etc/resolv.conf "$root/etc/resolv.conf"
# debootstrap leaves no /etc/hosts (Debian's installer writes one), and without it "localhost" names nothing:
# chromedriver's clients could not reach it.
[ -e "$root/etc/hosts" ] ||
    printf '127.0.0.1\tlocalhost\n::1\t\tlocalhost ip6-localhost ip6-loopback\n' >"$root/etc/hosts"
local_cas=(/usr/local/share/ca-certificates/*.crt)
node_cas=()
if [ -e "${local_cas[0]}" ]; then
    mkdir -p "$root/usr/local/share/ca-certificates"
    cp "${local_cas[@]}" "$root/usr/local/share/ca-certificates/"
    cat "${local_cas[@]}" >"$root/usr/local/share/ca-certificates/local.pem"
    node_cas=(NODE_EXTRA_CA_CERTS=/usr/local/share/ca-certificates/local.pem)
fi

# The committed source, as a clone gives it: nothing of this tree's builds or uncommitted changes.
git clone --quiet --no-local "$source_tree" "$root/root/kwirp"
echo "Source: $(git -C "$root/root/kwirp" log -1 --format='%h %s')"

# Its own process, IPC and mount namespaces: the root's /proc shows its processes only, and when the run
# ends, whatever it started ends with it.
inside=$(
    cat <<'EOF'
set -e
mount -t proc proc "$ROOT/proc"
mount -t sysfs sys "$ROOT/sys"
mount --rbind /dev "$ROOT/dev"
mount -t tmpfs -o mode=1777 shm "$ROOT/dev/shm"
mount -t devpts -o newinstance,ptmxmode=0666 devpts "$ROOT/dev/pts"
mount --bind "$ROOT/dev/pts/ptmx" "$ROOT/dev/ptmx"
# X servers listen on abstract sockets too, which are the whole machine's: the root sees the machine's X
# sockets, so that its checks choose display numbers no other server holds.
mkdir -p /tmp/.X11-unix "$ROOT/tmp/.X11-unix"
mount --bind /tmp/.X11-unix "$ROOT/tmp/.X11-unix"
[ -z "$PACKAGE_CACHE" ] || mount --bind "$PACKAGE_CACHE" "$ROOT/var/cache/apt/archives"
exec chroot "$ROOT" /usr/bin/env -i HOME=/root TERM=dumb PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    $NODE_CAS /bin/bash -c 'cd /root/kwirp && ./test.sh'
EOF
)
echo "Running ./test.sh in it"
set +e
ROOT=$root NODE_CAS="${node_cas[*]}" PACKAGE_CACHE=$package_cache \
    unshare --mount --pid --ipc --uts --fork --kill-child bash -c "$inside"
status=$?
set -e
echo "./test.sh on a fresh Debian $release $(sed 's/^/(/; s/$/)/' "$root/etc/debian_version") ended with status $status after $((($(date +%s) - start) / 60)) min $((($(date +%s) - start) % 60)) s"
echo "Log: $log"
exit "$status"
