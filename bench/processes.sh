#!/usr/bin/env bash
# Whole processes on the national network, each paired with its reference in one
# hyperfine run, warm page cache:
#   mocheng-cli info                      against  cat FILE > /dev/null
#   mocheng-cli query, busiest pair, json against  sqlite3 on the tuned peer database
#   mocheng-cli query, a quiet pair       against  a C++ program that only starts and exits
# and the page faults of one run of each.
#
#   bench/processes.sh            (SEED, RUNS as in bench/common.sh)
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/common.sh

command -v hyperfine >/dev/null || { echo "processes.sh: needs hyperfine" >&2; exit 2; }
command -v sqlite3 >/dev/null || { echo "processes.sh: needs sqlite3" >&2; exit 2; }
bench_build mocheng-bench mocheng-data mocheng-cli empty-program >/dev/null
bench_network
bench_peer

# bench_pair, then the page faults of one run of each command (GNU time's minor faults, where
# /usr/bin/time is there): each costs about a microsecond here, a large share of a short
# process, and they vary far less than its time on a shared machine.
pair_and_faults() {
  bench_pair "$@"
  [ -x /usr/bin/time ] || return 0
  local command words
  for command in "$@"; do
    eval "words=($command)"
    /usr/bin/time -f "%R" -o "$build/faults.txt" "${words[@]}" >/dev/null 2>&1 || true
    echo "  $(tail -n 1 "$build/faults.txt") page faults: $command"
  done
}

cli=("$bin/mocheng-cli" --data "$net.dll" --date "$date")
echo "== info against reading the file"
pair_and_faults "cat $net.dll" "${cli[*]} info"
echo "== station to station $busiest - $second (json) against sqlite3"
pair_and_faults "${cli[*]} --format json query $busiest $second" "sqlite3 $net.sqlite '.read $build/peer/station_to_station.sql'"
echo "== station to station $small_from - $small_to against a program that only starts"
pair_and_faults "${cli[*]} query $small_from $small_to" "$bin/empty-program"
