#!/usr/bin/env bash
# Installs what is missing, builds KWIRP, and runs every test headless, the real window's checks on virtual
# screens among them.
set -euo pipefail
cd "$(dirname "$0")"

tools/install-deps.sh --window-checks
# Warnings fail the build under CI; a player's newer compiler may only warn.
cmake --preset default ${CI:+-DKWIRP_WARNINGS_AS_ERRORS=ON} >/dev/null
cmake --build --preset default
ctest --preset default
