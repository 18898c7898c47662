#!/bin/sh
# Builds the libFuzzer targets (clang) and runs each for SECONDS (default 60),
# starting from its seeds and the earlier findings. Fails on any finding: a
# crash, a sanitizer report, a leak or an input that runs over the time limit.
# New findings are left in fuzz/findings/TOOL/; copy them to
# fuzz/regressions/TOOL/ once fixed so the ordinary test suite replays them.
# Usage: fuzz/run-fuzzers.sh [SECONDS] [TOOL...]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
seconds=${1:-60}
[ $# -gt 0 ] && shift
cd "$root"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz
tools=${*:-"kestrio marvolt jointex tuvara brenlo wickam plgview"}
# Seeds from the real sample files beside the project, when they are there.
python3 "$here/corpus_seeds.py" "$root/../shared/corpus" "$root/build-fuzz/corpus-seeds"
status=0
for tool in $tools; do
  target=build-fuzz/bin/fuzz_$tool
  [ -x "$target" ] || { echo "no fuzz target for $tool"; continue; }
  # Absolute paths: the harnesses of the file tools work in a scratch folder.
  work=$root/build-fuzz/corpus/$tool
  findings=$root/fuzz/findings/$tool
  mkdir -p "$work" "$findings"
  dirs="$work"
  for d in "$root/fuzz/seeds/$tool" "$root/fuzz/regressions/$tool" "$root/build-fuzz/corpus-seeds/$tool"; do [ -d "$d" ] && dirs="$dirs $d"; done
  echo "== fuzzing $tool for ${seconds}s"
  if ! "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
      -print_final_stats=1 -artifact_prefix="$findings/" $dirs 2>"build-fuzz/$tool.log"; then
    status=1
    echo "FINDING in $tool:"
    tail -n 40 "build-fuzz/$tool.log"
  else
    grep -E '^stat::number_of_executed_units|^Done' "build-fuzz/$tool.log" || true
  fi
done
exit $status
