#!/usr/bin/env bash
# Two PCs write into one shared folder at once, and neither removes the other's files while
# they are being written. A second PID and UTS namespace stands in for the second PC: its
# PIDs mean nothing here, and it has a name of its own. Needs root (for the namespaces).
# Usage: shared_folder_test.sh SHARED_FOLDER_WRITER
set -euo pipefail
writer=$1
if ! unshare --pid --uts --fork true 2>/dev/null; then
  echo "SKIPPED: no PID namespaces here (root is needed)"
  exit 77
fi
folder=$(mktemp -d /tmp/brimtal-shared-XXXXXX)
trap 'rm -rf "$folder"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

count=300
"$writer" "$folder" "$count" this-pc 2>"$folder.this" &
this=$!
unshare --pid --uts --fork sh -c 'hostname second-pc && exec "$0" "$1" "$2" second-pc' \
  "$writer" "$folder" "$count" 2>"$folder.second" &
second=$!
status=0
wait "$this" || status=1
wait "$second" || status=1
errors=$(cat "$folder.this" "$folder.second")
rm -f "$folder.this" "$folder.second"
[ "$status" -eq 0 ] || fail "writes failed: $(echo "$errors" | wc -l), e.g. $(echo "$errors" | head -n 3)"
written=$(find "$folder" -name '*.dfq' | wc -l)
[ "$written" -eq $((2 * count)) ] || fail "$written files in the folder, not $((2 * count))"
left=$(find "$folder" -name '.brimtal-*' | wc -l)
[ "$left" -eq 0 ] || fail "$left temporaries left behind"
for f in "$folder"/*.dfq; do
  [ "$(stat -c %s "$f")" -gt 4000 ] || fail "$f is cut short"
done
echo "both PCs wrote all $count files"
