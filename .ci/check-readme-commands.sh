#!/usr/bin/env bash
# Runs the README's two set-up commands exactly as written, in a fresh copy of
# the source tree (the files git knows, with uncommitted changes, without
# build folders). The commands are the indented lines between the markers
# <!-- set-up commands --> and <!-- end of set-up commands --> of README.md.
# Usage: .ci/check-readme-commands.sh
set -euo pipefail
cd "$(dirname "$0")/.."
source_dir=$PWD

mapfile -t commands < <(
  sed -n '/^<!-- set-up commands -->$/,/^<!-- end of set-up commands -->$/p' README.md |
    sed -n 's/^    \(.*[^ ]\) *$/\1/p')
if [ ${#commands[@]} -ne 2 ]; then
  echo "README.md: expected two indented set-up commands between the markers, found ${#commands[@]}"
  exit 1
fi

# Beside the tree, so that the tests find ../shared/corpus as they do in the
# tree itself; in a temporary folder when the parent cannot be written.
copy=$(mktemp -d "$(dirname "$source_dir")/readme-check.XXXXXX" 2>/dev/null || mktemp -d)
trap 'rm -rf "$copy"' EXIT
if git -C "$source_dir" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  # Files deleted but not yet committed are still listed; the copy skips them.
  git -C "$source_dir" ls-files -z --cached --others --exclude-standard |
    while IFS= read -r -d '' f; do if [ -e "$f" ] || [ -L "$f" ]; then printf '%s\0' "$f"; fi; done |
    xargs -0 cp -P -p --parents -t "$copy"
else
  tar -C "$source_dir" --exclude='./build*' -cf - . | tar -C "$copy" -xf -
fi

cd "$copy"
for command in "${commands[@]}"; do
  echo "== README: $command"
  bash -c "set -eo pipefail; $command"
done

for f in scene cube shape box house house-welded; do
  for made in "$f.plg" "$f.png"; do
    [ -s "build/examples/$made" ] || { echo "the first set-up command did not make build/examples/$made"; exit 1; }
  done
done
echo "README set-up commands: both work in a fresh copy of the tree"
