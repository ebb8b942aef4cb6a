#!/usr/bin/env bash
# Benchmarks on the national-scale network, never run by ctest.
#
#   bench/run.sh [google-benchmark flags]     e.g. --benchmark_filter=query/
#
# Configures a Release build in build-bench/, generates the synthetic network once (seed
# $SEED, default 1) and builds its kelu.dll, runs the benchmarks (each figure with its
# ratio to the physical limit and to SQLite), then times whole processes: mocheng-cli
# answering a station-to-station query against sqlite3 answering it from its file.
set -euo pipefail
cd "$(dirname "$0")/.."

seed=${SEED:-1}
runs=${RUNS:-20}
build=build-bench
date=2026-12-20

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DMOCHENG_BENCH=ON -DMOCHENG_GUI=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target mocheng-bench mocheng-data mocheng-cli

bin=$build/bin
net=$build/national-$seed
# Made again whenever the generator (inside mocheng-data) has been rebuilt since.
if [ ! -f "$net.dll" ] || [ "$bin/mocheng-data" -nt "$net.dll" ]; then
  rm -rf "$net" "$net.dll" "$net.sqlite"
  "$bin/mocheng-data" generate --seed "$seed" "$net"
  "$bin/mocheng-data" build "$net" "$net.dll"
  "$bin/mocheng-data" check "$net.dll"
fi
ls -l "$net.dll"

"$bin/mocheng-bench" --data="$net.dll" --peer="$net.sqlite" --prepare="$build/peer"
"$bin/mocheng-bench" --data="$net.dll" --peer="$net.sqlite" --benchmark_repetitions=3 \
  --benchmark_min_time=0.5 "$@"

# Whole processes, as a user at a terminal would run them; the page cache is warm after
# the first run of each.
. "$build/peer/inputs.sh"
per_run_ms() { # command...: average wall time of $runs runs, in ms
  "$@" >/dev/null
  local start end
  start=$(date +%s%N)
  for _ in $(seq "$runs"); do "$@" >/dev/null; done
  end=$(date +%s%N)
  echo $(( (end - start) / runs / 1000000 ))
}
ours=$(per_run_ms "$bin/mocheng-cli" --data "$net.dll" --date "$date" query "$busiest" "$second")
peer=$(per_run_ms sqlite3 "$net.sqlite" ".read $build/peer/station_to_station.sql")
echo
echo "whole process, station to station $busiest - $second, $runs runs each:"
echo "  mocheng-cli query   ${ours} ms"
echo "  sqlite3             ${peer} ms"
awk -v o="$ours" -v p="$peer" 'BEGIN { if (o > 0) printf "  sqlite3 / mocheng-cli = %.2f\n", p / o }'
