# Shared by the bench scripts (sourced from the repository's top directory): the Release
# build in build-bench/, the generated national network and the SQLite peer's inputs.
#
#   SEED   the generator's seed (default 1)
#   RUNS   runs of each whole process (default 20)

seed=${SEED:-1}
runs=${RUNS:-20}
build=build-bench
bin=$build/bin
net=$build/national-$seed
date=2026-12-20

# bench_build TARGET...: configures the Release build once and builds the targets.
bench_build() {
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DMOCHENG_BENCH=ON -DMOCHENG_GUI=ON >/dev/null
  cmake --build "$build" -j "$(nproc)" --target "$@"
}

# bench_network: the network's kelu.dll, made again whenever the generator (inside
# mocheng-data) has been rebuilt since.
bench_network() {
  if [ ! -f "$net.dll" ] || [ "$bin/mocheng-data" -nt "$net.dll" ]; then
    rm -rf "$net" "$net.dll" "$net.sqlite"
    "$bin/mocheng-data" generate --seed "$seed" "$net"
    "$bin/mocheng-data" build "$net" "$net.dll"
    "$bin/mocheng-data" check "$net.dll"
  fi
  ls -l "$net.dll"
}

# bench_peer: writes the SQLite peer (when older than the network) and the inputs the
# whole-process comparisons type, then reads them ($busiest, $second, $small_from ...).
bench_peer() {
  "$bin/mocheng-bench" --data="$net.dll" --peer="$net.sqlite" --prepare="$build/peer"
  . "$build/peer/inputs.sh"
}

# hyperfine without a shell between it and the program: the shell's start would be part
# of every figure. Output goes to /dev/null.
bench_pair() {
  hyperfine -N --warmup 3 --runs "$runs" --style basic "$@"
}
