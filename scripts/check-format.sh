#!/usr/bin/env bash
# Checks that the C++ sources are laid out as .clang-format describes them.
#   scripts/check-format.sh         lists every file clang-format would change; exit 1 if any
#   scripts/check-format.sh --fix   rewrites those files in place
# Uses clang-format-14 (Debian 12), so every machine lays the code out alike.
set -euo pipefail
cd "$(dirname "$0")/.."

CLANG_FORMAT=${CLANG_FORMAT:-clang-format-14}
if ! command -v "$CLANG_FORMAT" >/dev/null; then
  echo "check-format: $CLANG_FORMAT not found (scripts/install-deps.sh installs it)" >&2
  exit 2
fi

fix=0
if [ "${1:-}" = "--fix" ]; then fix=1; fi

# The tracked sources, and new ones not yet added.
mapfile -t files < <(git ls-files --cached --others --exclude-standard -- \
  'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' 'bench/*.cpp' 'bench/*.h' 'fuzz/*.cpp' 'fuzz/*.h' | sort -u)

# One clang-format per file, several at a time; each prints the name of a file it would change.
mapfile -t changed < <(printf '%s\0' "${files[@]}" | xargs -0 -r -P "$(nproc)" -n 8 sh -c '
  for f in "$@"; do
    [ -f "$f" ] || continue
    "$0" --style=file --dry-run -Werror "$f" >/dev/null 2>&1 || echo "$f"
  done' "$CLANG_FORMAT" | sort)

if [ ${#changed[@]} -eq 0 ]; then
  echo "check-format: ${#files[@]} files as .clang-format lays them out"
  exit 0
fi
if [ $fix -eq 1 ]; then
  "$CLANG_FORMAT" --style=file -i "${changed[@]}"
  echo "check-format: reformatted ${#changed[@]} files"
  exit 0
fi
printf '%s\n' "${changed[@]}"
echo "check-format: ${#changed[@]} of ${#files[@]} files differ from .clang-format (make format rewrites them)" >&2
exit 1
