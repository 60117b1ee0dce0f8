#!/usr/bin/env bash
# Runs the core's tests, those that need no window, under valgrind's memcheck. An invalid read or write, a
# jump on an uninitialised value, or memory lost for good fails the run.
#
#   dev/memcheck.sh [BUILD_FOLDER]      (without one, builds the default preset in build/default)
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)

"$source_dir/dev/install-deps.sh" valgrind

if [ $# -gt 0 ]; then
    build_dir=$(realpath "$1")
    cmake --build "$build_dir"
else
    cd "$source_dir"
    cmake --preset default >/dev/null
    cmake --build --preset default
    build_dir=$source_dir/build/default
fi

# A test of the core links no toolkit library: Qt Core comes with Qt Test, but Qt Gui and Widgets do not.
# The programs that a test starts (the authors' tools) run under memcheck too.
failed=0
ran=0
for test in "$build_dir"/tests/tst_*; do
    [ -f "$test" ] && [ -x "$test" ] || continue
    ldd "$test" | grep -qE 'libQt6(Gui|Widgets)' && continue
    ran=$((ran + 1))
    printf '%-24s ' "$(basename "$test")"
    # tst_spell's kwirp-check loads Debian's whole dictionary at each of its runs, minutes apiece under
    # memcheck: its children run untraced there. Cutting the words and making the findings are tst_spelling's,
    # which memcheck runs whole.
    trace=yes
    [ "$(basename "$test")" = tst_spell ] && trace=no
    if (cd "$build_dir/tests" && valgrind -q --error-exitcode=99 --leak-check=full --show-leak-kinds=definite,indirect \
            --errors-for-leak-kinds=definite,indirect --track-origins=yes --trace-children=$trace \
            --suppressions="$source_dir/tests/memcheck.supp" "$test" -silent >"$test.memcheck" 2>&1); then
        echo clean
    else
        echo "FAILED, see $test.memcheck"
        sed 's/^/    /' "$test.memcheck" | head -n 40
        failed=1
    fi
done
if [ "$ran" -eq 0 ]; then
    echo "No tests of the core in $build_dir/tests: is it a build folder?" >&2
    exit 1
fi
exit $failed
