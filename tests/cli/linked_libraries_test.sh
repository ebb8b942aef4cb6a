#!/usr/bin/env bash
# linked_libraries_test.sh PROGRAM: the program needs only the C and C++ runtimes (the
# seal's hash is compiled in); Qt and libical belong to the modules it loads on demand.
# Every shared library more is paid by each start.
set -euo pipefail
allowed='^(ld-linux[-a-z0-9_]*|libc|libm|libstdc\+\+|libgcc_s|libasan|libubsan)\.so'
needed=$(readelf -d "$1" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
[ -n "$needed" ] || { echo "FAIL: readelf shows no NEEDED entry of $1" >&2; exit 1; }
extra=$(grep -Ev "$allowed" <<<"$needed" || true)
if [ -n "$extra" ]; then
  echo "FAIL: $1 needs more than the core's libraries:" $extra >&2
  exit 1
fi
echo "$1 needs:" $needed
