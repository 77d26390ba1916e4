#!/usr/bin/env bash
# Configures and builds into build/ (the program, the demo installation at build/demo, tests, benchmarks).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cmake -S "$top" -B "$top/build" -G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}"
cmake --build "$top/build" -j "$(nproc)"
