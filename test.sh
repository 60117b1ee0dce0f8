#!/usr/bin/env bash
# Installs what is missing, builds KWIRP, and runs every test headless, the checks of the real window on
# virtual screens among them.
set -euo pipefail
cd "$(dirname "$0")"

dev/install-deps.sh --checks
echo "Building KWIRP and its tests in build/default"
# Warnings fail the build under CI; a player's newer compiler may only warn.
cmake --preset default ${CI:+-DKWIRP_WARNINGS_AS_ERRORS=ON} >/dev/null
cmake --build --preset default
echo "Running the tests"
ctest --preset default
