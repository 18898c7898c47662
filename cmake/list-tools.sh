#!/bin/sh
# Prints the suite's programs, one a line, as CMakeLists.txt lists them in
# PLG_TOOLS, so that scripts need no list of their own.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
sed -n 's/^set(PLG_TOOLS \(.*\))$/\1/p' "$root/CMakeLists.txt" | tr ' ' '\n'
