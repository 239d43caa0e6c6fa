#!/bin/sh
# Installs what is missing, builds, makes the demo store when there is none and starts the
# program in it. Arguments: the command line of the program (default "1x": operator 1 on the
# stock window; "1F" opens the finance window).
set -eu
cd "$(dirname "$0")"
sh scripts/install-deps.sh
# The store's program is an optimised build, in a folder of its own: the tests keep build/.
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKAVRON_TESTS=OFF \
  -DKAVRON_BENCH=OFF >/dev/null
cmake --build build-release -j"$(nproc)" --target kavron kavron-store nfe-monitor-standin

# The demo store: drive C: of the store machine is demo/C, the program folder demo/C/TORVALE.
ROOT="$(pwd)"
DEMO="$ROOT/demo"
export KAVRON_DRIVE_C="$DEMO/C"
export KAVRON_HOME="$DEMO/C/TORVALE"
if [ ! -f "$KAVRON_HOME/DADOS/MERCADO.mdb" ]; then
  ./build-release/kavron-store --demo "$KAVRON_HOME"
fi
# The program finds C:\TVL in any letter case; the demo may have made it as "tvl".
if [ ! -d "$KAVRON_DRIVE_C/TVL" ] && [ ! -d "$KAVRON_DRIVE_C/tvl" ]; then
  mkdir -p "$KAVRON_DRIVE_C/TVL"
fi
cd "$KAVRON_HOME"
if [ "$#" -eq 0 ]; then
  set -- 1x
fi
# The NF-e monitor's stand-in serves the demo's monitor folder while the program runs.
MONITOR="$KAVRON_HOME/ACBrMonitor"
if [ -d "$MONITOR" ]; then
  "$ROOT/build-release/nfe-monitor-standin" --pasta "$MONITOR" --caixa "$MONITOR/Caixa" \
    >/dev/null 2>&1 &
  STANDIN=$!
  trap 'kill "$STANDIN" 2>/dev/null || true' EXIT INT TERM
  "$ROOT/build-release/kavron" "$@"
else
  exec "$ROOT/build-release/kavron" "$@"
fi
