#!/usr/bin/env bash
# Byte-for-byte check that a change to the row building or the output leaves every result
# unchanged.
#
#   bench/identity_check.sh save   [CLI]   writes the reference outputs
#   bench/identity_check.sh check  [CLI]   compares against them (exit 1 on a difference)
#
# CLI defaults to build-bench/bin/mocheng-cli. The queries run on the generated national
# network (build-bench/national-1.dll, made by bench/run.sh) and on the sample network, on
# travel dates around the timetable change of 2027-01-10, with and without filters. Every
# command runs in each output format (json, table, csv), with stdout and stderr and the exit
# status kept; the list commands also write both export files, whose bytes are kept too.
set -euo pipefail
cd "$(dirname "$0")/.."

mode=${1:?save or check}
cli=$(realpath "${2:-build-bench/bin/mocheng-cli}")
national=$PWD/build-bench/national-1.dll
sample=$PWD/build-bench/bin/kelu.dll
ref=$PWD/build-bench/identity-reference
out=$PWD/build-bench/identity-current
# One working directory for both runs: the export message names the full path.
work=$PWD/build-bench/identity-work

queries() { # one query a line: data file, then mocheng-cli arguments
  local n=$national s=$sample d
  for d in 2026-12-20 2027-01-09 2027-01-10 2027-01-12; do
    echo "$n --date $d query 莆坝 仁滩"
    echo "$n --date $d query 莆坝 ''"
    echo "$n --date $d query '' 莆坝"
    echo "$n --date $d station 莆坝"
  done
  for d in 2026-12-20 2027-01-10; do
    echo "$n --date $d reverse 莆坝 仁滩"
    echo "$n --date $d --running-only query 莆坝 仁滩"
    echo "$n --date $d --kind hsr,emu query 仁滩 莆坝"
    echo "$n --date $d --kind normal --keep-duplicates station 仁滩"
    echo "$n --date $d --origin-only --no-up station 成化"
    echo "$n --date $d --exact --terminal-only query 莆坝 ''"
    echo "$n --date $d train 1339"
    echo "$n --date $d train G10"
    echo "$n --date $d fares K1339"
    echo "$n --date $d transfer 莆坝 仁滩 --via 成化"
    echo "$n --date $d transfer 莆坝 仁滩"
    echo "$n --date $d journey 莆坝 仁滩"
    echo "$n --date $d journey 莆坝 仁滩 --after 08:00 --max-transfers 1 --min-transfer 20"
    echo "$n --date $d query 莆坝 仁滩 --detail 1"
    echo "$n --date $d train G10 --detail 1"
  done
  for d in 2026-12-20 2027-01-10; do
    echo "$s --date $d query 北京 上海"
    echo "$s --date $d query 北京 ''"
    echo "$s --date $d query '' 上海"
    echo "$s --date $d station 北京"
    echo "$s --date $d --running-only station 上海"
    echo "$s --date $d train T80"
    echo "$s --date $d fares Z70"
    echo "$s --date $d transfer 北京 广州"
    echo "$s --date $d train T109 --from 北京 --to 上海"
    echo "$s --date $d query 北京 上海 --detail 2"
    echo "$s --date $d query 无此站 上海"
    echo "$s --date $d journey 北京 广州"
    echo "$s --date $d journey 北京 广州 --via 上海 --city-transfer 60"
  done
  echo "$n suggest pb"
  echo "$n suggest 莆"
  echo "$s suggest bj"
  echo "$n info"
  echo "$s info"
}

for f in "$national" "$sample"; do
  # Without them every query would be refused alike, and the check would prove nothing.
  [ -f "$f" ] || { echo "missing $f: run bench/run.sh (the national network) and build sample-data" >&2; exit 2; }
done

dir=$ref
[ "$mode" = check ] && dir=$out
rm -rf "$dir"
mkdir -p "$dir"
i=0
while IFS= read -r line; do
  i=$((i + 1))
  # shellcheck disable=SC2086
  eval "set -- $line"
  data=$1
  shift
  for format in json table csv; do
    result=$dir/$i.$format
    # Exports are written into the working directory; start each run in an empty one.
    rm -rf "$work" && mkdir "$work"
    export_flags=()
    case "$1 $*" in
      suggest*|info*|*" journey "*|*--detail*) ;;
      *) [ "$format" = json ] && export_flags=(--export --export-text) ;;
    esac
    (cd "$work" && "$cli" --data "$data" --format "$format" "${export_flags[@]}" "$@") >"$result" 2>&1 \
      || echo "exit $?" >>"$result"
    for f in "$work"/*; do
      [ -e "$f" ] || continue
      { echo "--- $(basename "$f")"; cat "$f"; } >>"$result"
    done
  done
done < <(queries)
rm -rf "$work"

if [ "$mode" = save ]; then
  echo "saved $i reference queries (3 formats each) in $ref"
  exit 0
fi
if diff -rq "$ref" "$out"; then
  echo "identical: $i queries in 3 formats"
else
  echo "DIFFERENT (see diff -r $ref $out)"
  exit 1
fi
