#!/usr/bin/env bash
# Builds the Debian package from a configured and built build folder and
# checks what it holds: the suite's programs in usr/bin, their manual
# pages in usr/share/man/man1, the changelog and copyright file and nothing
# else, that it depends on libpng (plgview's) and meshoptimizer (plgfit's) and
# that lintian finds no error and no warning; then unpacks it, converts an
# example with each unpacked converter, fits one with plgfit and draws each
# result with plgview.
# Usage: .ci/check-package.sh [BUILD_DIR]   (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
source_dir=$PWD
build_dir=$(cd "${1:-build}" && pwd)

mapfile -t tools < <(cmake/list-tools.sh)

rm -f "$build_dir"/plg-converters_*.deb
if ! log=$(cd "$build_dir" && cpack -G DEB 2>&1); then
  echo "$log"
  exit 1
fi
debs=("$build_dir"/plg-converters_*.deb)
[ -f "${debs[0]}" ] || { echo "cpack made no plg-converters package"; exit 1; }
deb=${debs[0]}
echo "package: $(basename "$deb")"
dpkg-deb -f "$deb" Package Version Section Depends Maintainer

expected=$(for t in "${tools[@]}"; do echo "./usr/bin/$t"; done
           for t in "${tools[@]}"; do echo "./usr/share/man/man1/$t.1.gz"; done
           echo ./usr/share/doc/plg-converters/changelog.gz
           echo ./usr/share/doc/plg-converters/copyright)
actual=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $6}')
if [ "$(sort <<<"$expected")" != "$(sort <<<"$actual")" ]; then
  echo "unexpected package contents:"
  diff <(sort <<<"$expected") <(sort <<<"$actual") || true
  exit 1
fi
echo "contents: ${#tools[@]} programs in usr/bin, ${#tools[@]} manual pages in usr/share/man/man1,"
echo "          the changelog and the copyright file in usr/share/doc/plg-converters"

# Debian's own checks of a package: no error and no warning.
lintian_status=0
lintian_report=$(lintian --fail-on error,warning "$deb" 2>&1) || lintian_status=$?
lintian_report=$(grep -v '^running with root privileges' <<<"$lintian_report" || true)
if [ "$lintian_status" -ne 0 ] || [ -n "$lintian_report" ]; then
  echo "lintian:"
  echo "$lintian_report"
  exit 1
fi
echo "lintian: no error and no warning"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
dpkg-deb -x "$deb" "$scratch/root"
cp "$source_dir"/examples/* "$scratch"/
bin=$scratch/root/usr/bin
(
  cd "$scratch"
  "$bin/kestrio" scene >/dev/null
  "$bin/marvolt" -s100 cube >/dev/null
  "$bin/tuvara" 10 shape <shape.srf >shape.plg
  "$bin/brenlo" -d 2 box <box.shd >box.plg
  "$bin/wickam" 10 house <house.byu | "$bin/jointex" 0.5 >house-welded.plg
  "$bin/plgfit" --polygons 8 <house-welded.plg >house-fitted.plg 2>/dev/null
  for f in scene cube shape box house-welded house-fitted; do
    [ -s "$f.plg" ] || { echo "the packaged programs did not write $f.plg"; exit 1; }
    "$bin/plgview" --size 64 -o "$f.png" "$f.plg" >/dev/null || { echo "plgview found problems in $f.plg"; exit 1; }
  done
)
echo "the packaged programs convert every example, plgfit fits one, and plgview draws each"
dpkg-deb -f "$deb" Depends | grep -q libpng || { echo "the package does not depend on libpng"; exit 1; }
dpkg-deb -f "$deb" Depends | grep -q libmeshoptimizer ||
  { echo "the package does not depend on meshoptimizer"; exit 1; }
