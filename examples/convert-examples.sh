#!/bin/sh
# Converts every bundled example with the built tools, and draws each result.
# Usage: convert-examples.sh BIN_DIR OUT_DIR
set -eu
bin=$(cd "$1" && pwd)
out=$2
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$out"
mkdir -p "$out"
for f in "$here"/*; do
  case "$f" in *.sh | */CMakeLists.txt) ;; *) cp "$f" "$out"/ ;; esac
done
cd "$out"

show() { printf '\n$ %s\n' "$*"; }
# Runs a shell command line shown as it is typed, with the tools on PATH.
run() { show "$1"; PATH="$bin:$PATH" sh -c "$1"; }

# Runs the command lines after FILE, each shown first, when the example FILE is there.
when() {
  file=$1
  shift
  [ -f "$file" ] || return 0
  for line in "$@"; do run "$line"; done
}

# material.def already knows every material of the scene, so nothing is asked.
when scene.asc "kestrio scene"
# The lamp's brass is new: the answers (metal, colour 4, offset 7) are piped.
when lamp.asc "printf 'm\\n4\\n7\\n' | kestrio lamp"
when cube.geom "marvolt -s100 cube"
when shape.srf "tuvara 10 shape < shape.srf > shape.plg"
when box.shd "brenlo -d 2 box < box.shd > box.plg"
when house.byu "wickam -d 10 house < house.byu > house.plg" \
  "wickam 10 house < house.byu | jointex 0.5 > house-welded.plg" \
  "plgfit < house-welded.plg > house-fitted.plg"

# A picture and a report of each result. plgview ends with 1 when it finds
# problems (the unwelded house has vertices at the same place), which is
# what the reports are for.
for f in ./*.plg; do
  name=$(basename "$f" .plg)
  run "plgview --size 384 -o $name.png $name.plg > $name-report.txt || [ \$? -eq 1 ]"
done

printf '\nResults in %s:\n' "$out"
ls -l ./*.plg ./*.png
