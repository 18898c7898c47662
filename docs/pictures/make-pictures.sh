#!/bin/sh
# Remakes the README's pictures with the built tools: the bundled examples,
# and real objects from the corpus of sample files (see the README's
# plgview section for what each one shows), and a screenshot of the page of
# --html where a browser is at hand.
# Usage: make-pictures.sh BIN_DIR CORPUS_DIR [OUT_DIR]   (OUT_DIR: this folder)
set -eu
bin=$(cd "$1" && pwd)
corpus=$2
here=$(cd "$(dirname "$0")" && pwd)
out=$(cd "${3:-$here}" && pwd)
examples=$here/../../examples
for f in byu/vtk_cow.g byu/vtk_teapot.g off/lb4755_peyes.geom off/lb4755_peyes.pcol; do
  [ -f "$corpus/$f" ] || { echo "make-pictures.sh: $corpus/$f is missing (the corpus of sample files)" >&2; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$examples"/* "$work"/
cp "$corpus"/byu/vtk_cow.g "$corpus"/byu/vtk_teapot.g "$corpus"/off/lb4755_peyes.* "$work"/
cd "$work"

# Runs a shell command line shown as it is typed, with the tools on PATH.
run() { printf '$ %s\n' "$1"; PATH="$bin:$PATH" sh -c "$1"; }
# plgview ends with 1 when it finds problems: what some of these pictures show.
view() { run "plgview $* > /dev/null || [ \$? -eq 1 ]"; }

run "kestrio scene > /dev/null"
run "marvolt -s100 cube > /dev/null"
run "tuvara 10 shape < shape.srf > shape.plg"
run "wickam 10 house < house.byu | jointex 0.5 > house-welded.plg"
run "wickam 100 cow < vtk_cow.g > cow.plg"
run "wickam 100 teapot < vtk_teapot.g > teapot.plg"
run "marvolt -s1000 lb4755_peyes > /dev/null"
run "plgfit < teapot.plg > teapot-fitted.plg"
run "plgfit --polygons 1000 < cow.plg > cow-fitted.plg"

view --size 384 -o "$out/scene.png" scene.plg
view --view all --size 384 -o "$out/cube-all.png" cube.plg
view --view all --edges --size 384 -o "$out/house-welded-all.png" house-welded.plg
view --size 384 -o "$out/shape.png" shape.plg
view --size 384 -o "$out/cow.png" cow.plg
view --size 384 --shading renderer --marks off -o "$out/cow-renderer.png" cow.plg
view --view all --size 384 -o "$out/teapot-all.png" teapot.plg
view --size 384 -o "$out/peyes.png" lb4755_peyes.plg
view --size 384 --marks off -o "$out/teapot-wickam.png" teapot.plg
view --size 384 -o "$out/teapot-plgfit.png" teapot-fitted.plg
view --size 384 -o "$out/cow-plgfit-1000.png" cow-fitted.plg

# The page of --html, as headless Chromium shows it with the third problem
# chosen; only where node, Chromium and puppeteer-core (npm ci in
# tests/browser) are present.
run "plgview --html cow.html cow.plg > /dev/null || [ \$? -eq 1 ]"
screenshot=$here/../../tests/browser/screenshot.mjs
status=0
command -v node > /dev/null && { node "$screenshot" cow.html "$out/page-cow.png" 3 || status=$?; } || status=77
case $status in
  0) echo "page-cow.png: the page in Chromium" ;;
  77) echo "make-pictures.sh: page-cow.png left as it was (no node, Chromium or puppeteer-core)" >&2 ;;
  *) exit "$status" ;;
esac
