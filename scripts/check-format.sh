#!/usr/bin/env bash
# Checks every tracked .cpp and .h against the repository's .clang-format without changing them:
# prints what clang-format would change and fails when any file differs.
#
#   scripts/check-format.sh            # every tracked .cpp/.h
#   scripts/check-format.sh FILE...    # just these
# To apply it to a file: clang-format -i FILE
set -euo pipefail
cd "$(dirname "$0")/.."
command -v clang-format >/dev/null || { echo "check-format: clang-format is not installed (scripts/install-deps.sh)" >&2; exit 2; }
if [ $# -gt 0 ]; then
  files=("$@")
else
  mapfile -t files < <(git ls-files -- '*.cpp' '*.h')
fi
status=0
bad=0
for f in "${files[@]}"; do
  [ -f "$f" ] || continue
  if ! out=$(clang-format --dry-run --Werror --style=file "$f" 2>&1); then
    bad=$((bad + 1))
    status=1
    # The first place in each file, so the log says what would change without flooding it
    # (clang-format --dry-run FILE lists every place).
    printf '%s\n' "$out" | grep -m 1 -A 2 'error:' || printf '%s\n' "$out" | head -n 3
  fi
done
echo "check-format: ${#files[@]} files, $bad not formatted by .clang-format"
exit "$status"
