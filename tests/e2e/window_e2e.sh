#!/usr/bin/env bash
# Drives the real brimtal binary as an operator would: keystrokes from xdotool into a
# real X server with a window manager. Run it under scripts/with-xvfb --wm.
# Usage: window_e2e.sh BRIMTAL FIXTURES_DIR
# With BRIMTAL_SCREENSHOTS=DIR it leaves screenshots of the window there.
set -euo pipefail

brimtal=$1
fixtures=$2
. "$(dirname "$0")/main_window.sh"
work=$(mktemp -d /tmp/brimtal-e2e-XXXXXX)
cleanup() {
  [ -z "${app_pid:-}" ] || kill "$app_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  [ ! -s "$work/brimtal.log" ] || { echo "--- brimtal's output:" >&2; cat "$work/brimtal.log" >&2; }
  exit 1
}

# A settings record: language, unit system, then the 1000-byte path field.
settings_record() {
  printf "\\x$(printf %02x "$1")\\x00\\x00\\x00\\x00\\x00\\x00\\x00"
  printf '%s' "$2"
  head -c $((1000 - ${#2})) /dev/zero
}

screenshot() {
  [ -n "${BRIMTAL_SCREENSHOTS:-}" ] || return 0
  mkdir -p "$BRIMTAL_SCREENSHOTS"
  import -window root "$BRIMTAL_SCREENSHOTS/$1.png" 2>/dev/null || true
}

start_brimtal() {
  # The operator's locale is Czech: numbers must still use '.'.
  (cd "$work/app" && LC_ALL=cs_CZ.UTF-8 LANG=cs_CZ.UTF-8 ./brimtal >"$work/brimtal.log" 2>&1) &
  app_pid=$!
  wid=$(timeout 30 xdotool search --sync --onlyvisible --name "Brimtal  verze" | head -n 1) || true
  [ -n "$wid" ] || fail "no window"
  xdotool windowactivate --sync "$wid" 2>/dev/null || true
  sleep 0.3
}

close_and_check_exit() {
  local rc=0
  close_window "$app_pid" "$wid" || rc=$?
  [ "$rc" -eq 0 ] || fail "exit code $rc"
}

mkdir -p "$work/app"
cp "$brimtal" "$work/app/brimtal"
settings_record 1 "" >"$work/app/brimtal.CFG"
cp "$work/app/brimtal.CFG" "$work/settings.before"
[ "$(stat -c %s "$work/app/brimtal.CFG")" -eq 1008 ] || fail "crafted settings file"

echo "1. Start, read the title, close through the window manager: only the window's place is kept."
start_brimtal
title=$(xdotool getwindowname "$wid")
[ "$title" = " Brimtal  verze 1.04" ] || fail "title is '$title'"
screenshot start
close_and_check_exit
cmp -s "$work/app/brimtal.CFG" "$work/settings.before" || fail "settings changed on close"
[ "$(ls "$work/app" | tr '\n' ' ')" = "brimtal brimtal.CFG brimtal.ini " ] ||
  fail "files written on close: $(ls "$work/app")"
grep -q '^window=' "$work/app/brimtal.ini" || fail "the window's place was not kept"

echo "2. Type the example, Enter to the path, Tab to Calculate, Space."
start_brimtal
protocol="$work/out/sub/protocol.txt"
xdotool type --delay 20 "2"; xdotool key Return
xdotool type --delay 20 "100"; xdotool key Return
xdotool type --delay 20 "0,1"; xdotool key Return
xdotool type --delay 20 "300"; xdotool key Return
screenshot values
xdotool key ctrl+a
xdotool type --delay 5 "$protocol"
xdotool key Return Tab space
for _ in $(seq 100); do [ -s "$protocol" ] && break; sleep 0.1; done
sleep 0.3
screenshot done
cmp "$protocol" "$fixtures/protocol_en.txt" || fail "protocol differs from the example"
cfg="$work/app/brimtal.CFG"
[ "$(stat -c %s "$cfg")" -eq 1008 ] || fail "settings file is not 1008 bytes"
[ "$(head -c 1 "$cfg" | od -An -tu1 | tr -d ' ')" = "1" ] || fail "language not stored"
stored=$(tail -c +9 "$cfg" | tr -d '\0')
[ "$stored" = "$protocol" ] || fail "stored path is '$stored'"
close_and_check_exit

echo "3. Switching to German and closing without a protocol keeps the stored language."
start_brimtal
press_german_from_l
sleep 0.3
screenshot german
close_and_check_exit
[ "$(head -c 1 "$cfg" | od -An -tu1 | tr -d ' ')" = "1" ] || fail "language saved without a protocol"

echo "4. The Folder button's dialog: an existing file is chosen without a question, then used."
mkdir -p "$work/chosen"
echo "old protocol" >"$work/chosen/Brimtal.TXT"
start_brimtal
for v in 2 100 0.1 300; do xdotool type --delay 20 "$v"; xdotool key Return; done
xdotool key Return Return   # edCSV -> btCSV, then Enter on the focused button opens the dialog
dialog=$(timeout 20 xdotool search --sync --onlyvisible --name "^Save FILE.TXT$" | head -n 1) || true
[ -n "$dialog" ] || fail "no save dialog titled 'Save FILE.TXT'"
sleep 0.5
screenshot dialog
xdotool key ctrl+a
xdotool type --delay 5 "$work/chosen/Brimtal.TXT"
xdotool key Return
for _ in $(seq 50); do
  xdotool search --onlyvisible --name "^Save FILE.TXT$" >/dev/null 2>&1 || break
  sleep 0.1
done
xdotool search --onlyvisible --name "^Save FILE.TXT$" >/dev/null 2>&1 && fail "the dialog asked something"
xdotool key Tab space
for _ in $(seq 100); do cmp -s "$work/chosen/Brimtal.TXT" "$fixtures/protocol_en.txt" && break; sleep 0.1; done
cmp "$work/chosen/Brimtal.TXT" "$fixtures/protocol_en.txt" || fail "protocol at the chosen path"
stored=$(tail -c +9 "$cfg" | tr -d '\0')
[ "$stored" = "$work/chosen/Brimtal.TXT" ] || fail "stored path is '$stored'"
close_and_check_exit

echo "5. The program's own file as the protocol path: a write error, the program intact."
start_brimtal
for v in 2 100 0.1 300; do xdotool type --delay 20 "$v"; xdotool key Return; done
xdotool key ctrl+a
xdotool type --delay 5 "$work/app/brimtal"
xdotool key Return Tab space
sleep 1
cmp -s "$work/app/brimtal" "$brimtal" || fail "the program was overwritten"
close_and_check_exit
start_brimtal  # it still starts
close_and_check_exit

echo "6. A gauge types 602 readings at 30 ms each into a 301-row table; Space writes them all."
start_brimtal
measured="$work/measured.txt"
for v in 6 100 1 10; do xdotool type --delay 20 "$v"; xdotool key Return; done
xdotool key ctrl+a
xdotool type --delay 5 "$measured"
xdotool key Return Tab Tab   # path -> Folder -> Calculate -> tolerance
xdotool type --delay 20 "0.05"
xdotool key Return Return Return Return  # past the roll and the diameters to the first reading
# A gauge ends each reading with the Enter key: one xdotool command, five keys and Enter
# per reading, 5 ms a key.
keys=()
for i in $(seq 0 601); do
  reading=$(printf '%d.%03d' $((i / 300)) $((i * 7 % 1000)))
  for ((k = 0; k < ${#reading}; k++)); do
    c=${reading:k:1}
    [ "$c" = "." ] && keys+=(period) || keys+=("$c")
  done
  keys+=(Return)
done
start_ms=$(date +%s%3N)
xdotool key --delay 5 "${keys[@]}"
typed_ms=$(( $(date +%s%3N) - start_ms ))
sleep 1
screenshot measured
xdotool key space            # the last Enter left the focus on Calculate
for _ in $(seq 100); do [ -s "$measured" ] && break; sleep 0.1; done
sleep 0.3
[ -s "$measured" ] || fail "no protocol after the readings"
got=$(tr -d '\r' <"$measured" | awk 'NR > 14 && NR <= 14 + 3 * 301 && (NR - 15) % 3 == 1 { print $1; print $3 }')
want=$(for i in $(seq 0 601); do printf '%.3f\n' "$(printf '%d.%03d' $((i / 300)) $((i * 7 % 1000)))"; done)
[ "$got" = "$want" ] || fail "readings in the protocol differ: $(diff <(echo "$want") <(echo "$got") | head -5)"
[ -s "${measured%.txt}.csv" ] || fail "no CSV beside the protocol"
echo "   602 readings typed in $typed_ms ms, all in the protocol"
close_and_check_exit

echo "7. The plot follows the readings; Ctrl+E writes the PDF, Ctrl+P opens the preview."
# The quality office's watched folder, for the grind of step 8.
mkdir "$work/spc"
printf '[QDas]\nfolder=%s\n' "$work/spc" >>"$work/app/brimtal.ini"
start_brimtal
for v in 2 100 0.1 300; do xdotool type --delay 20 "$v"; xdotool key Return; done
xdotool key ctrl+a
xdotool type --delay 5 "$work/roll.txt"
xdotool key Return Tab Tab
xdotool type --delay 20 "0.005"
xdotool key Return           # to the roll ID, as a barcode scanner types it
xdotool type --delay 20 "W-4711"
xdotool key Return Return Return
xdotool key --delay 20 0 period 0 0 1 Return minus 0 period 0 0 1 Return 0 period 0 1 2 Return \
  0 period 0 0 8 Return 0 period 0 3 5 Return 0 period 0 3 7 Return 0 period 1 2 1 Return \
  0 period 0 8 0 Return 0 period 1 0 0 Return 0 period 1 0 3 Return
sleep 0.5
screenshot plot
xdotool key ctrl+e
for _ in $(seq 100); do [ -s "$work/roll.pdf" ] && break; sleep 0.1; done
pdftotext -layout "$work/roll.pdf" - | grep -q "Roll crown measuring protocol" || fail "PDF text"
pdftotext -layout "$work/roll.pdf" - | tr -s ' ' | grep -q " 900 0.081 0.121 0.080 +0.040 -0.001" ||
  fail "PDF table row"
xdotool key ctrl+p
preview=$(timeout 20 xdotool search --sync --onlyvisible --name "Print Preview" | head -n 1) || true
[ -n "$preview" ] || fail "no print preview"
sleep 0.5
screenshot preview
xdotool windowactivate --sync "$preview" 2>/dev/null || true
xdotool key Escape
sleep 0.3
echo "8. Space on Calculate writes the protocol, records the grind of roll W-4711 and its Q-DAS file; Ctrl+H shows it."
xdotool windowactivate --sync "$wid" 2>/dev/null || true
xdotool key space
# The record follows the protocol in the same action: wait for both.
for _ in $(seq 200); do
  [ -s "$work/roll.txt" ] && [ -s "$work/app/brimtal-history.sqlite" ] && break
  sleep 0.1
done
[ -s "$work/app/brimtal-history.sqlite" ] || fail "no history beside the program"
# Its Q-DAS file in the watched folder; the same grind written again writes none again.
for _ in $(seq 50); do [ -n "$(ls "$work/spc")" ] && break; sleep 0.1; done
written=$(stat -c %y "$work/roll.txt")
xdotool key space
for _ in $(seq 50); do [ "$(stat -c %y "$work/roll.txt")" != "$written" ] && break; sleep 0.1; done
[ "$(stat -c %y "$work/roll.txt")" != "$written" ] || fail "the second Calculate wrote nothing"
sleep 0.5
[ "$(ls "$work/spc" | wc -l)" = 1 ] || fail "not one Q-DAS file: $(ls "$work/spc")"
grep -q $'^K0014/1 W-4711\r$' "$work/spc"/*.dfq || fail "the Q-DAS file does not name the roll"
xdotool key ctrl+h
history=$(timeout 20 xdotool search --sync --onlyvisible --name "^History$" | head -n 1) || true
[ -n "$history" ] || fail "no history window"
sleep 0.5
screenshot history
xdotool windowactivate --sync "$history" 2>/dev/null || true
# Ctrl+Tab to the Capability page: one grind, too few for capability.
xdotool key ctrl+Tab
sleep 0.5
screenshot capability
kill -0 "$app_pid" 2>/dev/null || fail "the program ended on the Capability page"
xdotool key Escape
sleep 0.3
close_and_check_exit

echo "8 passed, 0 failed"
