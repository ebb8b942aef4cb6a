#!/usr/bin/env bash
# package_test.sh BUILD_DIR CPACK MODULE_DIR: packs BUILD_DIR's programs, unpacks the package into a
# scratch root and runs the programs from there, started from an empty directory, with
# an empty home and the root's usr/share as the only system data directory.
set -euo pipefail
build=$(cd "$1" && pwd)
cpack=$2
modules=usr/$3 # the programs' modules, below the package's /usr
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

(cd "$build" && "$cpack" -G DEB -B "$tmp/out" >"$tmp/cpack.log" 2>&1) || { cat "$tmp/cpack.log" >&2; fail "cpack"; }
debs=("$tmp"/out/mocheng_*.deb)
[ -f "${debs[0]}" ] || fail "cpack made no mocheng_*.deb"
root=$tmp/root
dpkg-deb -x "${debs[0]}" "$root"

share=$root/usr/share
for f in usr/bin/mocheng usr/bin/mocheng-cli usr/bin/mocheng-data \
         usr/share/mocheng/kelu.dll usr/share/mocheng/ggxs.htm usr/share/mocheng/theme2.ini \
         usr/share/applications/io.github.mocheng.timetable.desktop \
         usr/share/metainfo/io.github.mocheng.timetable.metainfo.xml \
         usr/share/doc/mocheng/copyright usr/share/doc/mocheng/changelog.gz \
         usr/share/man/man1/mocheng.1.gz usr/share/man/man1/mocheng-cli.1.gz usr/share/man/man1/mocheng-data.1.gz \
         "$modules/mocheng_diagram.so" "$modules/mocheng_ics.so" "$modules/mocheng_print.so" \
         "$modules/mocheng_network.so"; do
  [ -f "$root/$f" ] || fail "the package lacks $f"
done
# Every theme bitmap the theme names is there.
while IFS= read -r name; do
  [ -f "$share/mocheng/$name" ] || fail "the theme names $name, which the package lacks"
done < <(grep -oiE '[A-Za-z0-9_]+\.(bmp|png)' "$share/mocheng/theme2.ini" | sort -u)
# Icons of the size their directory says (the PNG header's width and height).
for size in 16 22 24 32 48 64 128 256; do
  icon=$share/icons/hicolor/${size}x${size}/apps/mocheng.png
  [ -f "$icon" ] || fail "no ${size}x${size} icon"
  dims=$(od -An -tu1 -j16 -N8 "$icon" | awk '{print $3*256+$4 "x" $7*256+$8}')
  [ "$dims" = "${size}x${size}" ] || fail "the ${size}x${size} icon is $dims"
done
desktop=$share/applications/io.github.mocheng.timetable.desktop
grep -qx 'Exec=mocheng' "$desktop" || fail "the desktop entry does not start mocheng"
grep -qx 'Icon=mocheng' "$desktop" || fail "the desktop entry names another icon"
appstreamcli validate --no-net "$share/metainfo/io.github.mocheng.timetable.metainfo.xml" >"$tmp/appstream.log" 2>&1 \
  || { cat "$tmp/appstream.log" >&2; fail "appstreamcli refuses the metainfo"; }
[ "$(ls "$root/usr/bin" | tr '\n' ' ')" = "mocheng mocheng-cli mocheng-data " ] \
  || fail "usr/bin holds more than the three programs: $(ls "$root/usr/bin")"

mkdir -p "$tmp/home" "$tmp/work" "$tmp/runtime"
chmod 700 "$tmp/runtime"
cd "$tmp/work"
run() {
  env -i HOME="$tmp/home" PATH=/usr/bin:/bin LANG=C.UTF-8 XDG_RUNTIME_DIR="$tmp/runtime" \
    XDG_DATA_DIRS="$share" QT_QPA_PLATFORM=offscreen "$@"
}

for program in mocheng mocheng-cli mocheng-data; do
  version=$(run "$root/usr/bin/$program" --version) || fail "$program --version fails"
  [ "$version" = "$program (陌程时刻表) 3.31" ] || fail "$program --version says: $version"
  run "$root/usr/bin/$program" --help >"$tmp/help.txt" || fail "$program --help fails"
  head -n1 "$tmp/help.txt" | grep -q "^usage: $program " || fail "$program --help says: $(head -n1 "$tmp/help.txt")"
  zcat "$share/man/man1/$program.1.gz" | grep -q '^\.SH NAME' || fail "the man page of $program has no NAME"
done

run "$root/usr/bin/mocheng-cli" info >"$tmp/info.txt" 2>"$tmp/info.err" \
  || { cat "$tmp/info.err" >&2; fail "mocheng-cli info from the package"; }
"$build/bin/mocheng-cli" --data "$build/bin/kelu.dll" info >"$tmp/info.build.txt"
cmp -s "$tmp/info.txt" "$tmp/info.build.txt" || fail "mocheng-cli info differs from the build's: $(cat "$tmp/info.txt")"
run "$root/usr/bin/mocheng-cli" query 北京 上海 --date 2026-12-20 --format json >"$tmp/query.json" \
  || fail "mocheng-cli query from the package"
grep -q '"count": *[1-9]' "$tmp/query.json" || fail "the packaged query lists no trains"
# The diagram and calendar modules load from the package's own library directory.
run "$root/usr/bin/mocheng-cli" diagram G1 --output "$tmp/g1.svg" >"$tmp/diagram.txt" 2>&1 \
  || { cat "$tmp/diagram.txt" >&2; fail "mocheng-cli diagram from the package"; }
grep -q '<svg' "$tmp/g1.svg" || fail "the packaged diagram wrote no SVG"
run "$root/usr/bin/mocheng-cli" query 北京 上海 --date 2026-12-20 --ics "$tmp/ride.ics" --row 1 >/dev/null 2>"$tmp/ics.err" \
  || { cat "$tmp/ics.err" >&2; fail "mocheng-cli --ics from the package"; }
grep -q '^BEGIN:VEVENT' "$tmp/ride.ics" || fail "the packaged --ics wrote no event"

run timeout 60 "$root/usr/bin/mocheng" --quit-after-start >"$tmp/gui.txt" 2>"$tmp/gui.err" \
  || { cat "$tmp/gui.txt" "$tmp/gui.err" >&2; fail "mocheng did not start from the package"; }
for line in "data file: $share/mocheng/kelu.dll" "announcement page: $share/mocheng/ggxs.htm" \
            "theme: $share/mocheng/theme2.ini"; do
  grep -qxF "$line" "$tmp/gui.txt" || { cat "$tmp/gui.txt" >&2; fail "mocheng did not report: $line"; }
done
[ -z "$(ls -A "$tmp/work")" ] || fail "the programs wrote into the working directory: $(ls -A "$tmp/work")"
echo "package ${debs[0]##*/}: contents, metainfo and the three programs from its own tree: ok"
