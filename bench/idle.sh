#!/usr/bin/env bash
# Measures Horaveld's idle cost beside other desktop clocks under one Xvfb:
#   bench/idle.sh [--rounds N] [--seconds S] [--only NAME] [--baseline OTHER-HORAVELD]
# Builds the Release tree first; installs Xvfb and the X bindings it needs
# (and, as root, xclock and gworldclock to compare with).
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/deps.sh
install_missing_packages xvfb python3-xlib
# The clocks to compare with are measured when they are installed.
if [ "$(id -u)" -eq 0 ]; then
  (install_missing_packages x11-apps gworldclock) || echo "idle: xclock or gworldclock could not be installed" >&2
fi
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DHORAVELD_TESTS=OFF >/dev/null
cmake --build build/release >/dev/null
exec /usr/bin/python3 bench/idle.py build/release/bin/horaveld "$@"
