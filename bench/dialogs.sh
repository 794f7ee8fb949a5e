#!/usr/bin/env bash
# The memory that opening and closing the dialogs leaves behind, in the
# Release build under an Xvfb of its own (bench_dialogs, 50 openings each
# unless given):
#   bench/dialogs.sh [OPENINGS]
# Prints the resident set and the live heap after each round, then the
# largest resident set of the run as /usr/bin/time saw it.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/deps.sh
install_missing_packages xvfb time
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DHORAVELD_TESTS=OFF -DHORAVELD_BENCH=ON >/dev/null
cmake --build build/release --target bench_dialogs >/dev/null
exec 3< <(Xvfb -displayfd 1 -screen 0 1280x1024x24 -nolisten tcp 2>/dev/null)
xvfb_pid=$!
trap 'kill "$xvfb_pid" 2>/dev/null || true' EXIT
read -r -t 10 display <&3 || { echo "dialogs: Xvfb did not start" >&2; exit 1; }
DISPLAY=":$display" QT_QPA_PLATFORM=xcb /usr/bin/time -f "largest resident set: %M KB" \
  build/release/bin/bench_dialogs "$@"
