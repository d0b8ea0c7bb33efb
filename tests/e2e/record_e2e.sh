#!/usr/bin/env bash
# The record holds, as the shop uses it:
# - The history keeps its locks whatever the window does. A file dialog that shows the
#   history's folder must not open the history's files: on POSIX, closing any descriptor of
#   a file drops every lock the process holds on it, and an outside reader (a shop's report
#   run through the sqlite3 tool) then takes itself for the last connection, checkpoints
#   and deletes the write-ahead log Brimtal still writes into. A grind reported as stored
#   must be visible to that reader at once and survive a kill.
# - A Q-DAS file that a full disk refused, and a kill after it, is still owed, and the next
#   start writes it.
# Run it under scripts/with-xvfb --wm. Usage: record_e2e.sh BRIMTAL
set -euo pipefail

brimtal=$1
. "$(dirname "$0")/main_window.sh"
work=$(mktemp -d /tmp/brimtal-lock-XXXXXX)
cleanup() {
  [ -z "${app_pid:-}" ] || kill -9 "$app_pid" 2>/dev/null || true
  umount "$work/spc" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  [ ! -s "$work/brimtal.log" ] || { echo "--- brimtal's output:" >&2; cat "$work/brimtal.log" >&2; }
  exit 1
}

history="$work/app/brimtal-history.sqlite"
grinds() { sqlite3 "$history" "SELECT COUNT(*) FROM grind"; }

# An English settings record with an empty path.
mkdir -p "$work/app"
cp "$brimtal" "$work/app/brimtal"
{
  printf '\x01\x00\x00\x00\x00\x00\x00\x00'
  head -c 1000 /dev/zero
} >"$work/app/brimtal.CFG"

# The program's folder is the working folder, where the save dialog opens.
start_brimtal() {
  # exec: the PID is Brimtal's own, for the kills below.
  (cd "$work/app" && exec ./brimtal >"$work/brimtal.log" 2>&1) &
  app_pid=$!
  wid=$(main_window 30) || fail "no window"
  xdotool windowactivate --sync "$wid" 2>/dev/null || true
  sleep 0.3
}

# The example's rows, a path and a tolerance, then roll $1 and ten readings, the first $2.
grind() {
  for v in 2 100 0.1 300; do xdotool type --delay 20 "$v"; xdotool key Return; done
  xdotool key ctrl+a
  xdotool type --delay 5 "$work/out/roll.txt"
  xdotool key Return Tab Tab   # path -> Folder -> Calculate -> tolerance
  xdotool type --delay 20 "0.05"
  xdotool key Return
  xdotool type --delay 20 "$1"
  xdotool key Return Return Return
  readings "$2"
}

readings() {
  xdotool type --delay 20 "$1"
  xdotool key Return
  xdotool key --delay 20 0 period 0 0 1 Return 0 period 0 1 2 Return \
    0 period 0 0 8 Return 0 period 0 3 5 Return 0 period 0 3 7 Return 0 period 1 2 1 Return \
    0 period 0 8 0 Return 0 period 1 0 0 Return 0 period 1 0 3 Return
  sleep 0.3
}

start_brimtal

echo "1. A grind with ten readings of roll W-1: Calculate says Done! and the history has it."
grind W-1 0.001
sleep 0.3
xdotool key space
for _ in $(seq 100); do [ "$(grinds 2>/dev/null)" = 1 ] && break; sleep 0.1; done
[ "$(grinds)" = 1 ] || fail "the first grind is not in the history"

echo "2. The history window opened and closed, then the Folder button's dialog on the history's folder."
xdotool key ctrl+h
window=$(timeout 20 xdotool search --sync --onlyvisible --name "^History$" | head -n 1) || true
[ -n "$window" ] || fail "no history window"
sleep 0.5
xdotool windowactivate --sync "$window" 2>/dev/null || true
xdotool key Escape
for _ in $(seq 50); do xdotool search --onlyvisible --name "^History$" >/dev/null 2>&1 || break; sleep 0.1; done
xdotool windowactivate --sync "$wid" 2>/dev/null || true
sleep 0.3
xdotool key shift+Tab Return   # Calculate -> Folder, and press it
dialog=$(timeout 20 xdotool search --sync --onlyvisible --name "^Save FILE.TXT$" | head -n 1) || true
[ -n "$dialog" ] || fail "no save dialog"
# Long enough for the dialog to list the folder and fill in every file's type and icon.
sleep 2
xdotool windowactivate --sync "$dialog" 2>/dev/null || true
xdotool key Escape
for _ in $(seq 50); do xdotool search --onlyvisible --name "^Save FILE.TXT$" >/dev/null 2>&1 || break; sleep 0.1; done

echo "3. An outside reader counts the grinds; Brimtal's write-ahead log stays where it is."
[ "$(grinds)" = 1 ] || fail "the outside reader sees $(grinds) grinds"
[ -e "$history-wal" ] || fail "the outside reader took itself for the last connection and removed the log"

echo "4. A second grind (another reading) says Done!, and the outside reader sees it at once."
xdotool windowactivate --sync "$wid" 2>/dev/null || true
sleep 0.3
# The dialog left the focus on Folder: on to the first reading, and the readings again with
# the first one changed.
xdotool key Tab Tab Return Return Return Return
readings 0.002
sleep 0.3
xdotool key space
for _ in $(seq 100); do [ "$(grinds 2>/dev/null)" = 2 ] && break; sleep 0.1; done
[ "$(grinds)" = 2 ] || fail "the second grind is not seen by another reader ($(grinds) grinds)"

echo "5. A kill (a crash, a power cut) loses neither grind."
kill -9 "$app_pid"
wait "$app_pid" 2>/dev/null || true
! kill -0 "$app_pid" 2>/dev/null || fail "Brimtal outlived its kill"
app_pid=
[ "$(grinds)" = 2 ] || fail "after the kill the history holds $(grinds) grinds"
[ "$(sqlite3 "$history" "PRAGMA integrity_check")" = ok ] || fail "the history is damaged"

if [ "$(id -u)" -ne 0 ]; then
  echo "5 passed, 0 failed (the full disk needs root to mount, and was left out)"
  exit 0
fi
echo "6. The Q-DAS folder on a full disk: the grind is stored, its file waits; then a kill."
mkdir "$work/spc"
mount -t tmpfs -o size=64k tmpfs "$work/spc"
dd if=/dev/zero of="$work/spc/filler" bs=4k 2>/dev/null || true
printf '[QDas]\nfolder=%s\n' "$work/spc" >>"$work/app/brimtal.ini"
start_brimtal
grind W-2 0.001
xdotool key space
for _ in $(seq 100); do [ "$(grinds 2>/dev/null)" = 3 ] && break; sleep 0.1; done
[ "$(grinds)" = 3 ] || fail "the grind of W-2 is not in the history"
[ "$(sqlite3 "$history" "SELECT COUNT(*) FROM unwritten_qdas")" = 1 ] || fail "its file is not owed"
[ "$(ls "$work/spc")" = filler ] || fail "something was written to the full disk: $(ls "$work/spc")"
kill -9 "$app_pid"
wait "$app_pid" 2>/dev/null || true
app_pid=

echo "7. Room again, and the next start writes the file that waited, once."
rm "$work/spc/filler"
start_brimtal
# The file is renamed into place first and its debt cleared after: wait for both.
owed() { sqlite3 "$history" "SELECT COUNT(*) FROM unwritten_qdas" 2>/dev/null; }
for _ in $(seq 100); do
  [ -n "$(ls "$work/spc"/*.dfq 2>/dev/null)" ] && [ "$(owed)" = 0 ] && break
  sleep 0.1
done
[ "$(ls "$work/spc" | wc -l)" = 1 ] || fail "not one Q-DAS file after the start: $(ls "$work/spc")"
grep -q $'^K0014/1 W-2\r$' "$work/spc"/*.dfq || fail "the Q-DAS file is not the grind of W-2"
[ "$(owed)" = 0 ] || fail "the file is still owed"
close_window "$app_pid" "$wid" || fail "exit code $?"
app_pid=
[ "$(ls "$work/spc" | wc -l)" = 1 ] || fail "the file was written again"

echo "7 passed, 0 failed"
