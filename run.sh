#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program on the bundled sample network.
# Without a display it says so and runs a sample query with mocheng-cli instead.
set -euo pipefail
cd "$(dirname "$0")"

./scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)"

bin=build/bin
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  # Its pages and theme are found beside it; bin/ keeps what it writes out of the sources.
  cd "$bin" && exec ./mocheng "$@"
fi

echo "No display found (DISPLAY and WAYLAND_DISPLAY are unset): running a sample query instead." >&2
echo "  $bin/mocheng-cli query 北京 上海" >&2
"$bin/mocheng-cli" info
"$bin/mocheng-cli" query 北京 上海
