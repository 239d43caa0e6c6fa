#!/bin/sh
# Installs what is missing, builds everything and runs the tests on the offscreen platform: once
# with the stores' shared databases in SQLite files, once on a throw-away PostgreSQL server.
set -eu
cd "$(dirname "$0")"
sh scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Debug
cmake --build build -j"$(nproc)"
export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"

echo "== tests on SQLite files"
ctest --test-dir build --output-on-failure --timeout 300 -j"$(nproc)"

# A server that cannot start fails the run.
PGDIR=$(sh scripts/pg-test-server.sh start)
trap 'sh scripts/pg-test-server.sh stop "$PGDIR"' EXIT INT TERM
echo "== tests on a PostgreSQL server"
KAVRON_TEST_PG="$PGDIR:${KAVRON_TEST_PG_PORT:-55432}:postgres" \
  ctest --test-dir build --output-on-failure --timeout 300 -j"$(nproc)"
