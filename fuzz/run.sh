#!/usr/bin/env bash
# Builds the libFuzzer targets in build-fuzz/ (clang, ASan, UBSan) and runs every target,
# or the ones named, for SECONDS each, side by side.
#
#   fuzz/run.sh [SECONDS] [TARGET...]      default 60 s; targets: loader dump text ini
#                                          damaged_file sources cli skin_theme (when Qt
#                                          Gui is found)
#   FUZZ_FORK=N fuzz/run.sh ...            N worker processes (libFuzzer -fork) for the
#                                          damaged_file target, the slowest by far
#
# Corpora grow in build-fuzz/corpus/<target>/, seeded from fuzz/corpus/<target>/, the
# sample kelu.dll and the theme file; logs go to build-fuzz/logs/. A crash, leak, timeout
# or out-of-memory input is written to build-fuzz/artifacts/<target>/ and makes the script
# exit 1; turn it into a fixture under tests/fixtures/crashes/<target>/ (see
# docs/robustness.md).
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
[[ $# -gt 0 ]] && shift
build=build-fuzz

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DMOCHENG_FUZZ=ON -DMOCHENG_GUI=OFF -DMOCHENG_TESTS=OFF >/dev/null
cmake --build "$build" -j "$(nproc)"

targets=("$@")
if [[ ${#targets[@]} -eq 0 ]]; then
  for exe in "$build"/bin/fuzz_*; do targets+=("${exe##*/fuzz_}"); done
fi

max_len() {
  case "$1" in
    loader|dump) echo 70000 ;;   # the sample file and a little more
    damaged_file) echo 64 ;;   # twelve operations at most
    sources) echo 16384 ;;     # a small network's source files
    cli) echo 512 ;;           # a command line
    *) echo 4096 ;;
  esac
}

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
mkdir -p "$build/logs"
stamp="$build/logs/.started"
touch "$stamp"
pids=()
for t in "${targets[@]}"; do
  exe="$build/bin/fuzz_$t"
  [[ -x $exe ]] || { echo "no fuzz target $t" >&2; exit 2; }
  corpus="$build/corpus/$t"
  artifacts="$build/artifacts/$t"
  mkdir -p "$corpus" "$artifacts"
  [[ -d fuzz/corpus/$t ]] && cp -n fuzz/corpus/"$t"/* "$corpus"/ 2>/dev/null || true
  case "$t" in
    loader|dump) cp -n "$build/bin/kelu.dll" "$corpus/sample-kelu.dll" ;;
    ini|skin_theme) cp -n resources/theme/theme2.ini "$corpus/theme2.ini" ;;
  esac
  extra=()
  case "$t" in
    ini|skin_theme) extra=(-dict=fuzz/dict/ini.dict) ;;
    loader|dump) extra=(-dict=fuzz/dict/loader.dict) ;;
    cli) extra=(-dict=fuzz/dict/cli.dict) ;;
    damaged_file) extra=(-len_control=0) ;;  # a program is short; grow it at once
  esac
  [[ $t == damaged_file && ${FUZZ_FORK:-1} -gt 1 ]] && extra+=(-fork="$FUZZ_FORK")
  "$exe" "$corpus" "${extra[@]}" -max_total_time="$seconds" -max_len="$(max_len "$t")" -timeout=10 \
    -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$artifacts/" \
    >"$build/logs/$t.log" 2>&1 &
  pids+=($!)
done

status=0
for i in "${!targets[@]}"; do
  t=${targets[$i]}
  wait "${pids[$i]}" || true
  # The final statistics; in fork mode the parent's last status line (the workers print
  # statistics of their own).
  if grep -aq '^#[0-9]*:' "$build/logs/$t.log"; then
    runs=$(grep -ao '^#[0-9]*:' "$build/logs/$t.log" | tail -1 | tr -d '#:')
  else
    runs=$(grep -ao 'stat::number_of_executed_units: [0-9]*' "$build/logs/$t.log" | grep -o '[0-9]*$' || echo "?")
  fi
  found=$(find "$build/artifacts/$t" -type f -newer "$stamp" | wc -l)
  printf '%-14s %10s executions  %s corpus inputs  %s new artifacts\n' "$t" "$runs" \
    "$(find "$build/corpus/$t" -type f | wc -l)" "$found"
  [[ $found -eq 0 ]] || status=1
done
exit $status
