#!/usr/bin/env bash
# Builds the Debian package: installs what is missing, configures a Release build in build/release with
# Debian's compiler flags, builds it, and packs build/release/kwirp_VERSION+debN_ARCH.deb (N: the Debian
# release it is built on), whose path it prints on the last line. Install it with:
# sudo apt install ./build/release/kwirp_VERSION+debN_ARCH.deb
set -euo pipefail
cd "$(dirname "$0")"

dev/install-deps.sh --package
# Qt's build tools want a UTF-8 locale, and say so at length where none is set (a bare root, a cron job):
# there, the build runs under C.UTF-8, which they would switch to anyway.
[ -n "${LC_ALL:-}${LC_CTYPE:-}${LANG:-}" ] || export LANG=C.UTF-8
build=build/release
# The flags Debian builds its packages with, every hardening feature on: a position-independent program,
# stack protection, fortified C functions, read-only relocations bound at start.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cxx_flags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
linker_flags=$(dpkg-buildflags --get LDFLAGS)

echo "Building KWIRP for the package in $build"
# Configured for /usr, where the package installs, as Debian configures its own packages. Tests and
# benchmarks are not packed, so not built here; ./test.sh builds them in build/default.
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
    -DBUILD_TESTING=OFF -DKWIRP_BENCHMARKS=OFF \
    -DCMAKE_CXX_FLAGS="$cxx_flags" -DCMAKE_EXE_LINKER_FLAGS="$linker_flags" \
    ${CI:+-DKWIRP_WARNINGS_AS_ERRORS=ON} >/dev/null
cmake --build "$build" --parallel "$(nproc)"

version=$(sed -n 's/^KWIRP_PACKAGE_VERSION:INTERNAL=//p' "$build/CMakeCache.txt")
deb="$build/kwirp_${version}_$(dpkg --print-architecture).deb"
rm -f "$deb"
echo "Packing $deb"
# cpack's progress, and its note that it works out the dependencies, are not for the person waiting.
(cd "$build" && cpack -G DEB >/dev/null 2> >(grep -v '^CPackDeb: - Generating dependency list$' >&2))
[ -f "$deb" ] || { echo "cpack made no $deb" >&2; exit 1; }
echo "$deb"
