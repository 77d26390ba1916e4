#!/usr/bin/env bash
# Builds and runs every benchmark program of bench/ and writes the table of figures, targets and
# ratios to build/bench/report.md (the raw results stay in build/bench/results/).
# Without a DISPLAY, the start-up benchmark gets an Xvfb of its own.
set -uo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build="$top/build"
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" >/dev/null || exit 1
cmake --build "$build" -j "$(nproc)" || exit 1
results="$build/bench/results"
rm -rf "$results"
mkdir -p "$results"

xvfb=""
if [ -z "${DISPLAY:-}" ]; then
    for n in $(seq 90 120); do
        if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then
            Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
            xvfb=$!
            export DISPLAY=":$n"
            sleep 1
            break
        fi
    done
fi
trap '[ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null' EXIT

for src in "$top"/bench/bench_*.cpp; do
    name=$(basename "$src" .cpp)
    program="$build/bench/$name"
    echo "== $name"
    if [ ! -x "$program" ]; then
        echo "not built" >"$results/$name.txt"
        echo 127 >"$results/$name.status"
        continue
    fi
    "$program" --benchmark_out="$results/$name.json" --benchmark_out_format=json \
        >"$results/$name.txt" 2>&1
    echo $? >"$results/$name.status"
    tail -n 20 "$results/$name.txt"
done

python3 "$top/scripts/bench_report.py" "$top/bench/targets.txt" "$results" "$build/bench/report.md"
echo "report: $build/bench/report.md"
