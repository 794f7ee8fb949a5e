#!/usr/bin/env bash
# A simulated year of ticks: twelve clocks in one window under Xvfb, built
# with AddressSanitizer, LeakSanitizer and UBSan (the build/test tree that
# ./test builds), RSS along the run and what the window shows at sample
# instants checked against --print --at, --snapshot --at and zoneinfo:
#   bench/year.sh [--days N] [--speed SIMULATED-SECONDS-PER-SECOND] [--start ISO-UTC] [--keep]
# Installs Xvfb, the X bindings and a D-Bus daemon for a session bus.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/deps.sh
install_missing_packages xvfb python3-xlib dbus-daemon
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DHORAVELD_SANITIZE=ON -DHORAVELD_TESTS=ON \
  -DHORAVELD_WERROR=ON >/dev/null
cmake --build build/test --target horaveld >/dev/null
exec /usr/bin/python3 bench/year.py build/test/bin/horaveld "$@"
