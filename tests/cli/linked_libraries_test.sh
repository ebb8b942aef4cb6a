#!/usr/bin/env bash
# linked_libraries_test.sh PROGRAM [MORE]: the program needs only the C and C++ runtimes (the
# seal's hash is compiled in) and the libraries MORE names (an extended regular expression
# of file names, such as 'libQt6(Core|Gui)'); anything else belongs to the modules it loads
# on demand. Every shared library more is paid by each start.
set -euo pipefail
allowed='^(ld-linux[-a-z0-9_]*|libc|libm|libstdc\+\+|libgcc_s|libasan|libubsan)\.so'
[ $# -lt 2 ] || allowed="$allowed|^($2)\.so"
needed=$(readelf -d "$1" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
[ -n "$needed" ] || { echo "FAIL: readelf shows no NEEDED entry of $1" >&2; exit 1; }
extra=$(grep -Ev "$allowed" <<<"$needed" || true)
if [ -n "$extra" ]; then
  echo "FAIL: $1 needs more than it may:" $extra >&2
  exit 1
fi
echo "$1 needs:" $needed
