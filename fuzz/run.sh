#!/usr/bin/env bash
# Runs every fuzz target of a build folder for a fixed number of inputs, all at once, starting from
# the seed corpus in fuzz/corpus/<target>/ (new inputs go to <build>/corpus/<target>/, crash inputs
# to <build>/crashes/). Fails when any target crashes or fails a check.
#   usage: fuzz/run.sh BUILD_DIR [RUNS] [SEED]
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$1" && pwd)
runs=${2:-20000}
seed=${3:-1}
mkdir -p "$build/crashes"
# The targets write each input as a file (and the code under test syncs what it writes): a folder
# in memory keeps that quick.
if [ -d /dev/shm ] && [ -w /dev/shm ]; then
    export TMPDIR=/dev/shm
fi
pids=()
names=()
for dir in "$here"/corpus/*/; do
    target=$(basename "$dir")
    mkdir -p "$build/corpus/$target"
    ASAN_OPTIONS="detect_leaks=1:halt_on_error=1" UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1" \
        "$build/fuzz_$target" -runs="$runs" -seed="$seed" -timeout=60 -rss_limit_mb=4096 \
        -artifact_prefix="$build/crashes/$target-" "$build/corpus/$target" "$dir" \
        >"$build/fuzz_$target.log" 2>&1 &
    pids+=($!)
    names+=("$target")
done
failed=0
for i in "${!pids[@]}"; do
    if wait "${pids[$i]}"; then
        echo "fuzz_${names[$i]}: $(grep -E '^Done [0-9]+ runs' "$build/fuzz_${names[$i]}.log")"
    else
        failed=1
        echo "fuzz_${names[$i]}: FAILED"
        tail -n 60 "$build/fuzz_${names[$i]}.log"
    fi
done
exit $failed
