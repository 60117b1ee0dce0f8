#!/bin/sh
# Runs the README's walk through a new adventure exactly as it stands there: each "$ " line of the block
# after the <!-- walk --> mark is a command, run in order in one shell in a scratch folder, and everything
# the commands print must be what the README shows under them. A third argument is the language the
# README is written in (such as pt_BR), for the tools' messages.
set -eu
readme=$1
tools=$2
language=${3:-}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
awk '/<!-- walk -->/ { mark = 1; next }
     mark && /^```/ { if (inside) exit; inside = 1; next }
     inside { print }' "$readme" >"$scratch/expected"
if [ ! -s "$scratch/expected" ]; then
    echo "the README has no walk after a <!-- walk --> mark" >&2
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
