#!/usr/bin/env bash
# Measures how long Horaveld takes to end after F3:
#   bench/exit.sh [--rounds N]
# Builds the Release tree first; needs what the tests need (Xvfb, openbox,
# xdotool, weston) and the X bindings the idle benchmark uses.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/deps.sh
install_missing_packages python3-xlib
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DHORAVELD_TESTS=OFF >/dev/null
cmake --build build/release >/dev/null
exec /usr/bin/python3 bench/exit.py build/release/bin/horaveld "$@"
