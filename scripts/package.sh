#!/usr/bin/env bash
# Builds the Debian package of the three programs in build/: mocheng_<version>_<arch>.deb.
# Install it with: sudo apt install ./build/mocheng_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)"
(cd build && cpack -G DEB)
ls build/mocheng_*.deb
