#!/usr/bin/env bash
# Start-up of the desktop program on the national network, offscreen: from process start
# to a query page ready for typing (MOCHENG_EXIT_WHEN_READY: the program ends once a
# control of the query page has the focus in an exposed window), against a bare Qt
# Widgets program that shows one empty window under the same condition. Both end right
# after "ready" (std::_Exit), so neither one's teardown is timed. The start on the small
# sample network is timed beside them: the difference is what the national file costs.
#
#   bench/gui_start.sh            (SEED, RUNS as in bench/common.sh)
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/common.sh

command -v hyperfine >/dev/null || { echo "gui_start.sh: needs hyperfine" >&2; exit 2; }
bench_build mocheng mocheng-data bare-qt-window sample-data >/dev/null
bench_network

runtime=$(mktemp -d)
trap 'rm -rf "$runtime"' EXIT
export QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$runtime" MOCHENG_EXIT_WHEN_READY=1
# Both must reach "ready"; a program that never does would be timed until it is killed.
for program in "$bin/mocheng --data $net.dll" "$bin/mocheng --data $bin/kelu.dll" "$bin/bare-qt-window"; do
  [ "$(timeout 30 $program)" = ready ] || { echo "gui_start.sh: $program did not get ready" >&2; exit 1; }
done
bench_pair "$bin/mocheng --data $net.dll" "$bin/bare-qt-window" "$bin/mocheng --data $bin/kelu.dll"
