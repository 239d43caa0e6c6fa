#!/bin/sh
# A throw-away PostgreSQL cluster for the tests, in a temporary folder, listening only on a Unix
# socket in that folder.
#   pg-test-server.sh start   prints the folder; the server runs until "stop"
#   pg-test-server.sh stop DIR
# As root the cluster runs as the postgres user (initdb refuses root). The server trusts local
# connections: nothing but the tests can reach its socket folder.
set -eu
BIN=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
[ -x "$BIN/initdb" ] || { echo "PostgreSQL server not installed (package postgresql)" >&2; exit 1; }
PORT=${KAVRON_TEST_PG_PORT:-55432}

as_owner() {
  if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}

case "${1:-}" in
start)
  # In memory when the machine has a roomy tmpfs: the tests copy and drop databases all the time.
  BASE=/tmp
  if [ -d /dev/shm ] && [ -w /dev/shm ] &&
    [ "$(df -Pk /dev/shm | awk 'NR == 2 { print $4 }')" -ge 2097152 ]; then BASE=/dev/shm; fi
  DIR=$(mktemp -d "$BASE/kavron-pg.XXXXXX")
  chmod 755 "$DIR"
  if [ "$(id -u)" -eq 0 ]; then chown postgres "$DIR"; fi
  as_owner "$BIN/initdb" -D "$DIR/data" -U postgres -A trust -E UTF8 --locale=C.UTF-8 >"$DIR/initdb.log" 2>&1 ||
    { cat "$DIR/initdb.log" >&2; exit 1; }
  as_owner "$BIN/pg_ctl" -D "$DIR/data" -l "$DIR/server.log" -w -t 60 \
    -o "-k $DIR -p $PORT -c listen_addresses='' -c fsync=off -c synchronous_commit=off -c full_page_writes=off -c max_connections=300" \
    start >/dev/null || { cat "$DIR/server.log" >&2; exit 1; }
  echo "$DIR"
  ;;
stop)
  DIR=$2
  as_owner "$BIN/pg_ctl" -D "$DIR/data" -m fast -w stop >/dev/null 2>&1 || true
  rm -rf "$DIR"
  ;;
*)
  echo "usage: $0 start | stop DIR" >&2
  exit 2
  ;;
esac
