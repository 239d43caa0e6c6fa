#!/bin/sh
# Installs what is missing, builds everything and runs the tests on the offscreen platform: once
# with the stores' shared databases in SQLite files, once on a throw-away PostgreSQL server.
# Prints how long the build and each pass took.
set -eu
cd "$(dirname "$0")"
inicio=$(date +%s)
desde() { echo "$(($(date +%s) - $1)) s"; }

sh scripts/install-deps.sh
# The test build is compiled for speed: in batches (the default), without debug information,
# and without ccache, whose misses on a new machine cost more than its hits save.
passo=$(date +%s)
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g0 \
  -DKAVRON_CCACHE=OFF
cmake --build build -j"$(nproc)"
echo "== build: $(desde "$passo")"

export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
# The tests' stores live in memory when the machine has a roomy tmpfs: a store's every commit
# waits for the disk otherwise.
if [ -d /dev/shm ] && [ -w /dev/shm ] &&
  [ "$(df -Pk /dev/shm | awk 'NR == 2 { print $4 }')" -ge 2097152 ]; then
  TMPDIR=$(mktemp -d /dev/shm/kavron-testes.XXXXXX)
  export TMPDIR
fi
PGDIR=""
limpar() {
  if [ -n "$PGDIR" ]; then sh scripts/pg-test-server.sh stop "$PGDIR"; fi
  case "${TMPDIR:-}" in /dev/shm/kavron-testes.*) rm -rf "$TMPDIR" ;; esac
}
trap limpar EXIT INT TERM

echo "== tests on SQLite files"
passo=$(date +%s)
ctest --test-dir build --output-on-failure --timeout 300 -j"$(nproc)" -LE passeio
echo "== tests on SQLite files: $(desde "$passo")"

# A server that cannot start fails the run.
PGDIR=$(sh scripts/pg-test-server.sh start)
echo "== tests on a PostgreSQL server"
passo=$(date +%s)
KAVRON_TEST_PG="$PGDIR:${KAVRON_TEST_PG_PORT:-55432}:postgres" \
  ctest --test-dir build --output-on-failure --timeout 300 -j"$(nproc)" -LE passeio
echo "== tests on a PostgreSQL server: $(desde "$passo")"
echo "== all: $(desde "$inicio")"
