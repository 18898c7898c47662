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

if [ -f scene.asc ]; then
  # material.def already knows every material of the scene, so nothing is asked.
  run "kestrio scene"
fi
if [ -f lamp.asc ]; then
  # The lamp's brass is new: the answers (metal, colour 4, offset 7) are piped.
  run "printf 'm\\n4\\n7\\n' | kestrio lamp"
fi
if [ -f cube.geom ]; then
  run "marvolt -s100 cube"
fi
if [ -f shape.srf ]; then
  run "tuvara 10 shape < shape.srf > shape.plg"
fi
if [ -f box.shd ]; then
  run "brenlo -d 2 box < box.shd > box.plg"
fi
if [ -f house.byu ]; then
  run "wickam -d 10 house < house.byu > house.plg"
  run "wickam 10 house < house.byu | jointex 0.5 > house-welded.plg"
  run "plgfit < house-welded.plg > house-fitted.plg"
fi

# A picture and a report of each result. plgview ends with 1 when it finds
# problems (the unwelded house has vertices at the same place), which is
# what the reports are for.
for f in ./*.plg; do
  name=$(basename "$f" .plg)
  run "plgview --size 384 -o $name.png $name.plg > $name-report.txt || [ \$? -eq 1 ]"
done

printf '\nResults in %s:\n' "$out"
ls -l ./*.plg ./*.png
