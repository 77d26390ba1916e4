#!/usr/bin/env bash
# Installs the packages, builds, lays out the demo installation and starts the program on the current display.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/scripts/install-packages.sh"
bash "$top/scripts/build.sh"
exec "$top/build/demo/tarvessa"
