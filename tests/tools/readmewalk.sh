#!/bin/sh
# Runs one of the README's walks exactly as it stands there: each "$ " line of the block after the walk's
# mark is a command, run in order in one shell in a scratch folder, and everything the commands print must
# be what the README shows under them. The walk through a new adventure follows <!-- walk -->; another,
# named with --walk NAME, follows <!-- walk NAME -->. A third argument is the language the README is
# written in (such as pt_BR), for the tools' messages.
set -eu
mark='<!-- walk -->'
if [ "${1:-}" = --walk ]; then
    mark="<!-- walk $2 -->"
    shift 2
fi
readme=$1
tools=$2
language=${3:-}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
awk -v mark="$mark" '$0 == mark { found = 1; next }
     found && /^```/ { if (inside) exit; inside = 1; next }
     inside { print }' "$readme" >"$scratch/expected"
if [ ! -s "$scratch/expected" ]; then
    echo "the README has no walk after a $mark mark" >&2
    exit 1
fi
sed -n 's/^\$ //p' "$scratch/expected" >"$scratch/commands"
mkdir "$scratch/home"
(
    cd "$scratch/home"
    PATH="$tools:$PATH"
    LANG=C.UTF-8
    export PATH LANG
    unset LANGUAGE LC_ALL LC_MESSAGES
    # A system of that language: its locale, from the tests' own locale folder (ctest's portuguese_locale
    # makes it); Debian 13 ignores LANGUAGE under C.UTF-8.
    if [ -n "$language" ]; then
        LANG=$language.UTF-8
        LOCPATH=${KWIRP_TEST_LOCPATH:?is not set: ctest sets it to the folder of the locales the tests make}
        export LANG LOCPATH
    fi
    while IFS= read -r command; do
        printf '$ %s\n' "$command"
        eval "$command" </dev/null 2>&1 || true
    done <"$scratch/commands"
) >"$scratch/actual"
diff -u "$scratch/expected" "$scratch/actual"
