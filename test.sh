#!/usr/bin/env bash
# Installs what is missing, builds in build/ (or build-sanitize/ with --sanitize) and runs
# every test.
set -euo pipefail
cd "$(dirname "$0")"

build_dir=build
cmake_args=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
for arg in "$@"; do
  case "$arg" in
    --sanitize)
      build_dir=build-sanitize
      # The sanitizer run covers the core; the GUI tests run in the plain build.
      cmake_args=(-DCMAKE_BUILD_TYPE=Debug -DMOCHENG_SANITIZE=ON -DMOCHENG_GUI=OFF)
      ;;
    *) echo "usage: ./test.sh [--sanitize]" >&2; exit 2 ;;
  esac
done

# MOCHENG_WERROR=ON in the environment turns warnings into errors (CI sets it).
cmake_args+=(-DMOCHENG_WERROR="${MOCHENG_WERROR:-OFF}")

./scripts/setup.sh
cmake -S . -B "$build_dir" -G Ninja "${cmake_args[@]}" >/dev/null
cmake --build "$build_dir" -j "$(nproc)"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
ctest --test-dir "$build_dir" --output-on-failure -j "$(nproc)"
