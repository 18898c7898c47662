#!/usr/bin/env bash
# Checks that every tool has a manual page, that groff formats each one
# without a single warning, and that each page is dated as the release: the
# date of the changelog's latest entry.
# Usage: .ci/check-manpages.sh
set -euo pipefail
cd "$(dirname "$0")/.."

mapfile -t tools < <(cmake/list-tools.sh)
version=$(sed -n 's/^project([^ ]* VERSION \([^ ]*\).*/\1/p' CMakeLists.txt)
# The date follows the two blanks after the maintainer: " -- NAME  DATE".
changelog_date=$(sed -n 's/^ -- .*  //p' docs/debian/changelog.in | head -n 1)
release_date=$(date -u -d "${changelog_date:?no date in docs/debian/changelog.in}" +%F)
failed=0
for tool in "${tools[@]}"; do
  page=docs/man/$tool.1
  if [ ! -f "$page" ]; then
    echo "missing manual page: $page"
    failed=1
    continue
  fi
  page_date=$(sed -n 's/^\.TH [^ ]* [^ ]* \([^ ]*\) .*/\1/p' "$page")
  if [ "$page_date" != "$release_date" ]; then
    echo "$page is dated ${page_date:-nothing}, the changelog's latest entry $release_date"
    failed=1
  fi
  # The version comes from CMakeLists.txt when the pages are built.
  if ! output=$(sed "s/@PROJECT_VERSION@/$version/" "$page" | groff -man -ww -z 2>&1) ||
     [ -n "$output" ]; then
    echo "groff -man -ww -z $page:"
    echo "$output"
    failed=1
  fi
done
[ "$failed" -eq 0 ] && echo "manual pages: ${#tools[@]} pages format without warnings, dated $release_date"
exit "$failed"
