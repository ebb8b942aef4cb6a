#!/usr/bin/env bash
# Benchmarks on the national-scale network, never run by ctest.
#
#   bench/run.sh [google-benchmark flags]     e.g. --benchmark_filter=query/
#
# Configures a Release build in build-bench/, generates the synthetic network once (seed
# $SEED, default 1) and builds its kelu.dll, runs the benchmarks (each figure with its
# ratio to the physical limit and to SQLite), then times whole processes against their
# references (bench/processes.sh) and the desktop program's start (bench/gui_start.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/common.sh

bench_build mocheng-bench mocheng-data mocheng-cli
bench_network
bench_peer

"$bin/mocheng-bench" --data="$net.dll" --peer="$net.sqlite" --benchmark_repetitions=3 \
  --benchmark_min_time=0.5 "$@"

echo
bench/processes.sh
echo
bench/gui_start.sh
