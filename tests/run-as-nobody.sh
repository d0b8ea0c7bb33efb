#!/usr/bin/env bash
# Permission bits do not stop root, so the cases that need them skip themselves under
# root. When root runs the suite (as CI does), this runs those cases of a test binary as
# the unprivileged user nobody. Usage: run-as-nobody.sh BINARY GTEST_FILTER
set -euo pipefail
binary=$1
filter=$2
if [ "$(id -u)" -ne 0 ]; then
  echo "not root: these cases ran in the normal suite"
  exit 0
fi
# nobody may not be able to reach the build folder: run a copy from a folder of its own.
copy=$(mktemp -d)
trap 'rm -rf "$copy"' EXIT
cp "$binary" "$copy/"
chmod 755 "$copy"
cd /tmp
out=$(runuser -u nobody -- env TMPDIR=/tmp LC_ALL=C "$copy/$(basename "$binary")" \
        --gtest_filter="$filter" 2>&1) || { echo "$out"; exit 1; }
echo "$out"
# The cases must really have run, not skipped.
grep -qE '^\[  PASSED  \] [1-9][0-9]* test' <<<"$out"
! grep -q '^\[  SKIPPED \]' <<<"$out"
