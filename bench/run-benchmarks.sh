#!/usr/bin/env bash
# Builds the benchmarks with optimisation and runs them: start-up and footprint (offscreen, and under Xvfb
# when it is installed), one command, large scripts, and the parser's scaling. Every figure is printed beside
# a baseline measured in the same run, with the ratio and the goal it is held to. They are figures, not
# tests: the script fails only when a benchmark cannot run.
set -euo pipefail
cd "$(dirname "$0")/.."

usage() {
    cat <<'EOF'
Usage: bench/run-benchmarks.sh [--build-dir DIR] [--runs N] [--markdown FILE]

  --build-dir DIR   where to build (default: build/bench), configured as a Release build
  --runs N          start-ups of each window to time, per display (default: 30)
  --markdown FILE   also write every figure to FILE as the rows of a Markdown table
EOF
}

build=build/bench
runs=30
markdown=
while [ $# -gt 0 ]; do
    case "$1" in
        --build-dir) build=${2:?--build-dir needs a folder}; shift 2 ;;
        --runs) runs=${2:?--runs needs a number}; shift 2 ;;
        --markdown) markdown=${2:?--markdown needs a file}; shift 2 ;;
        -h|--help) usage; exit 0 ;;
        *) echo "run-benchmarks.sh: unknown option $1" >&2; usage >&2; exit 2 ;;
    esac
done
case "$runs" in
    ''|*[!0-9]*|0) echo "run-benchmarks.sh: --runs needs a whole number above 0, not '$runs'" >&2; exit 2 ;;
esac

dev/install-deps.sh
# The tests are not needed here, and leaving them out keeps a fresh clone's build short.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKWIRP_BENCHMARKS=ON -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" --target kwirp_bench_startup kwirp_bench_command kwirp_bench_scripts

if [ -n "$markdown" ]; then
    printf '| Benchmark | Figure | KWIRP | Baseline | Ratio | Goal | |\n|---|---|---|---|---|---|---|\n' >"$markdown"
    KWIRP_BENCH_MARKDOWN=$(realpath "$markdown")
    export KWIRP_BENCH_MARKDOWN
fi

# Qt wants a private runtime folder; without one it warns on every start, which would be timed too.
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
    XDG_RUNTIME_DIR=$(mktemp -d)
    export XDG_RUNTIME_DIR
fi

log=$(mktemp)
xvfb_pid=
cleanup() {
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    rm -f "$log"
}
trap cleanup EXIT

echo "KWIRP benchmarks on $(nproc) cores, $(date -u '+%Y-%m-%d %H:%M UTC'); load average $(cut -d' ' -f1-3 /proc/loadavg)"
QT_QPA_PLATFORM=offscreen "$build/bench/kwirp_bench_startup" --runs "$runs" --platform offscreen | tee -a "$log"

if command -v Xvfb >/dev/null; then
    display=
    for n in $(seq 90 150); do
        if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then
            display=$n
            break
        fi
    done
    if [ -z "$display" ]; then
        echo "No free X display number between :90 and :150: start-up under Xvfb is skipped."
    else
        # -noreset: otherwise the server resets as each client leaves, and the next start waits for it.
        Xvfb ":$display" -noreset -nolisten tcp -screen 0 1280x1024x24 >/dev/null 2>&1 &
        xvfb_pid=$!
        for _ in $(seq 50); do
            [ -e "/tmp/.X11-unix/X$display" ] && break
            sleep 0.1
        done
        DISPLAY=":$display" QT_QPA_PLATFORM=xcb "$build/bench/kwirp_bench_startup" --runs "$runs" --platform Xvfb |
            tee -a "$log"
        kill "$xvfb_pid" 2>/dev/null
        wait "$xvfb_pid" 2>/dev/null || true
        xvfb_pid=
    fi
else
    echo
    echo "Xvfb is not installed, so start-up is timed offscreen only (apt-get install xvfb for both)."
fi

QT_QPA_PLATFORM=offscreen "$build/bench/kwirp_bench_command" | tee -a "$log"
QT_QPA_PLATFORM=offscreen "$build/bench/kwirp_bench_scripts" | tee -a "$log"

echo
echo "Goals: $(grep -c ' met$' "$log" || true) met, $(grep -c ' MISSED$' "$log" || true) missed."
[ -n "$markdown" ] && echo "Markdown rows written to $markdown."
exit 0
