#!/bin/sh
# Installs what is missing, builds, makes the demo store when there is none and starts the
# program in it. Arguments: the command line of the program (default "1x": operator 1 on the
# stock window; "1F" opens the finance window).
set -eu
cd "$(dirname "$0")"
sh scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build build -j"$(nproc)" --target kavron kavron-store

# The demo store: drive C: of the store machine is demo/C, the program folder demo/C/TORVALE.
ROOT="$(pwd)"
DEMO="$ROOT/demo"
export KAVRON_DRIVE_C="$DEMO/C"
export KAVRON_HOME="$DEMO/C/TORVALE"
if [ ! -f "$KAVRON_HOME/DADOS/MERCADO.mdb" ]; then
  ./build/kavron-store --demo "$KAVRON_HOME"
fi
mkdir -p "$KAVRON_DRIVE_C/TVL"
cd "$KAVRON_HOME"
if [ "$#" -eq 0 ]; then
  set -- 1x
fi
exec "$ROOT/build/kavron" "$@"
