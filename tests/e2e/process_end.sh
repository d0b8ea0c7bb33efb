#!/usr/bin/env bash
# How the real binary ends when it is not closed from its window: by a signal (kill,
# Ctrl+C, logout), or because no display can be reached. Usage: process_end.sh BRIMTAL
set -euo pipefail
brimtal=$1
work=$(mktemp -d /tmp/brimtal-end-XXXXXX)
trap 'rm -rf "$work"' EXIT
cp "$brimtal" "$work/brimtal"
fail() { echo "FAIL: $*" >&2; exit 1; }

# A signal quits the event loop: exit code 0, nothing written, as closing the window does.
for signal in TERM INT HUP; do
  (cd "$work" && exec env QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$work" ./brimtal \
     >"$work/log" 2>&1) &
  pid=$!
  sleep 1.5  # time to reach the event loop
  kill -s "$signal" "$pid"
  status=0
  wait "$pid" || status=$?
  [ "$status" -eq 0 ] || fail "SIG$signal: exit code $status"
  [ ! -e "$work/brimtal.CFG" ] || fail "SIG$signal: the settings were written"
  echo "SIG$signal: exit 0, nothing written"
done

# No display at all: one line on stderr and exit code 1, no abort.
status=0
(cd "$work" && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM ./brimtal \
   >"$work/out" 2>"$work/err") || status=$?
[ "$status" -eq 1 ] || fail "no display: exit code $status"
[ "$(wc -l <"$work/err")" -eq 1 ] || fail "no display: stderr is not one line: $(cat "$work/err")"
grep -q 'no display' "$work/err" || fail "no display: $(cat "$work/err")"
echo "no display: exit 1 with: $(cat "$work/err")"
