#!/usr/bin/env bash
# Runs the fuzz targets one after the other, each for the given number of seconds, and prints how many inputs
# each one ran and what it found. Without a build folder it builds the fuzz preset in build/fuzz.
#
#   fuzz/run-fuzzers.sh [-b BUILD_FOLDER] [SECONDS] [TARGET ...]     (60 seconds and every target by default)
#
# What a target learns is kept in BUILD_FOLDER/fuzz-results/TARGET/corpus, so the next run goes on from it.
# A finding is kept in .../findings as the input that shows it: run the target on that file to see the
# report again, and add the file to fuzz/corpus/TARGET once it is fixed.
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)

build_dir=
if [ "${1:-}" = -b ]; then
    build_dir=$(realpath "$2")
    shift 2
fi
seconds=${1:-60}
[ $# -gt 0 ] && shift
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(fuzz_phraseparser fuzz_responsefile fuzz_scriptrunner fuzz_typedchar fuzz_catalogue
    fuzz_renumbering)
if ! [[ $seconds =~ ^[1-9][0-9]*$ ]]; then
    echo "The time for each target is a whole number of seconds, not \"$seconds\"." >&2
    exit 2
fi

# libFuzzer comes with clang's runtime libraries, a package of its own since Debian 12. The unversioned name
# follows the release's default clang, on Debian 12 and 13 alike.
"$source_dir/dev/install-deps.sh" clang libclang-rt-dev

cd "$source_dir"
if [ -z "$build_dir" ]; then
    cmake --preset fuzz >/dev/null
    cmake --build --preset fuzz
    build_dir=$source_dir/build/fuzz
else
    cmake --build "$build_dir" --target kwirp_fuzzers
fi

failed=0
printf '\n%-20s %9s %14s %12s  %s\n' target seconds executions per-second findings
for target in "${targets[@]}"; do
    binary=$build_dir/fuzz/$target
    if [ ! -x "$binary" ]; then
        echo "There is no fuzz target called $target (looked for $binary)." >&2
        failed=1
        continue
    fi
    results=$build_dir/fuzz-results/$target
    mkdir -p "$results/corpus" "$results/findings"
    # The checked-in seeds, and the demo adventure's response files for the targets that read files.
    seeds=("$source_dir/fuzz/corpus/$target")
    # Lines longer than the 4,096 characters that the runner reads need room; phrases and keys do not.
    max_len=4096
    case $target in
        fuzz_responsefile | fuzz_scriptrunner)
            seeds+=("$source_dir/demo")
            max_len=16384
            ;;
        fuzz_catalogue)
            seeds+=("$build_dir/share/locale/pt_BR/LC_MESSAGES")
            max_len=65536
            ;;
    esac
    before=$(find "$results/findings" -type f | wc -l)
    started=$(date +%s)
    status=0
    # An input that takes 10 s is a finding too.
    "$binary" -max_total_time="$seconds" -max_len="$max_len" -timeout=10 -print_final_stats=1 \
        -dict="$source_dir/fuzz/kwirp.dict" -artifact_prefix="$results/findings/" \
        "$results/corpus" "${seeds[@]}" >"$results/log" 2>&1 || status=$?
    elapsed=$(($(date +%s) - started))
    executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$results/log" | tail -n 1)
    findings=$(($(find "$results/findings" -type f | wc -l) - before))
    printf '%-20s %9d %14s %12s  %d\n' "$target" "$elapsed" "${executions:-?}" \
        "$(( ${executions:-0} / (elapsed > 0 ? elapsed : 1) ))" "$findings"
    if [ "$status" -ne 0 ] || [ "$findings" -ne 0 ]; then
        failed=1
        grep -E 'property broken|ERROR: |SUMMARY: |Test unit written' "$results/log" | sed 's/^/    /' || true
        echo "    full report: $results/log"
    fi
done
exit $failed
