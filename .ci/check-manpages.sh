#!/usr/bin/env bash
# Checks that every tool has a manual page and that groff formats each one
# without a single warning.
# Usage: .ci/check-manpages.sh
set -euo pipefail
cd "$(dirname "$0")/.."

mapfile -t tools < <(cmake/list-tools.sh)
version=$(sed -n 's/^project([^ ]* VERSION \([^ ]*\).*/\1/p' CMakeLists.txt)
failed=0
for tool in "${tools[@]}"; do
  page=docs/man/$tool.1
  if [ ! -f "$page" ]; then
    echo "missing manual page: $page"
    failed=1
    continue
  fi
  # The version comes from CMakeLists.txt when the pages are built.
  if ! output=$(sed "s/@PROJECT_VERSION@/$version/" "$page" | groff -man -ww -z 2>&1) ||
     [ -n "$output" ]; then
    echo "groff -man -ww -z $page:"
    echo "$output"
    failed=1
  fi
done
[ "$failed" -eq 0 ] && echo "manual pages: ${#tools[@]} pages format without warnings"
exit "$failed"
