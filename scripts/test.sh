#!/usr/bin/env bash
# Installs the packages, builds and runs every test; then runs every test again in a second build
# under AddressSanitizer and UndefinedBehaviorSanitizer, and runs the fuzz targets of fuzz/ for a
# fixed number of inputs each. Any finding fails the run.
#   TARVESSA_SKIP_SANITIZE=1  stops after the normal tests (quick local runs)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
bash "$top/scripts/install-packages.sh"
bash "$top/scripts/build.sh"
export QT_QPA_PLATFORM=offscreen
export TARVESSA_AUDIO_SINK=fake
# The tests run as in a desktop session, with a session bus of their own. Without one, the bus
# library tries to start one for each program that asks for it: it forks a program that has
# threads, and under the sanitizers the child can stop for good in their allocator's lock.
if [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ]; then
    bus=$(dbus-daemon --session --fork --print-address=1 --print-pid=1)
    export DBUS_SESSION_BUS_ADDRESS=$(sed -n 1p <<<"$bus")
    trap 'kill '"$(sed -n 2p <<<"$bus")"' 2>/dev/null' EXIT
fi
# Tests that play real audio in real time can miss a timing bound on a loaded machine: a failed test
# runs again, at most three times in all, before the run counts as failed.
retry="--repeat until-pass:3"
(cd "$top/build" && ctest --output-on-failure -j "$jobs" $retry)
[ "${TARVESSA_SKIP_SANITIZE:-0}" = 1 ] && exit 0

echo "== every test under AddressSanitizer and UndefinedBehaviorSanitizer (build-asan)"
# The first finding ends the process with an error, so the test fails. Leaks are checked; the only
# leaks let through are the third-party ones listed in tests/lsan.supp. The same settings apply to
# the build, which runs the installation builder. The sanitizer runtime's own handling of dynamic
# thread-local storage is off (intercept_tls_get_addr=0): with the C library of Debian 12 it takes a
# block of a loaded plug-in for one of an old layout now and then, and the leak checker's tracer
# then crashes at the end of a test that has passed. The blocks are still found through the C
# library's own table of them, so no leak goes unseen.
export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:abort_on_error=0:detect_stack_use_after_return=0:intercept_tls_get_addr=0"
export LSAN_OPTIONS="suppressions=$top/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
cmake -S "$top" -B "$top/build-asan" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARVESSA_SANITIZE=ON
cmake --build "$top/build-asan" -j "$jobs"
(cd "$top/build-asan" && ctest --output-on-failure -j "$jobs" $retry)

echo "== fuzz targets (build-fuzz)"
cmake -S "$top/fuzz" -B "$top/build-fuzz" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
cmake --build "$top/build-fuzz" -j "$jobs"
bash "$top/fuzz/run.sh" "$top/build-fuzz" "${TARVESSA_FUZZ_RUNS:-20000}"
