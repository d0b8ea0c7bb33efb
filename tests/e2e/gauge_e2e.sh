#!/usr/bin/env bash
# A gauge on a serial port, end to end: the real brimtal binary in a real X server, its
# port a pseudo-terminal. The gauge is unplugged and plugged in again, then sends 602
# readings in one burst into a 301-row table; the protocol must hold every value in order. The Windows build
# runs the same under Wine, its port COM9: a link in the prefix's dosdevices to the
# pseudo-terminal. Run it under scripts/with-xvfb --wm.
# Usage: gauge_e2e.sh BRIMTAL FAKE_GAUGE GAUGE_PROFILES_DIR
#        gauge_e2e.sh --wine ZIP FAKE_GAUGE
set -euo pipefail
. "$(dirname "$0")/main_window.sh"

wine=
[ "$1" != --wine ] || { wine=yes; shift; }
brimtal=$1
fake_gauge=$2
profiles=${3:-}
work=$(mktemp -d /tmp/brimtal-gauge-e2e-XXXXXX)
cleanup() {
  [ -z "${app_pid:-}" ] || kill "$app_pid" 2>/dev/null || true
  [ -z "${gauge_pid:-}" ] || kill "$gauge_pid" 2>/dev/null || true
  [ -z "$wine" ] || wineserver -k 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  [ ! -s "$work/brimtal.log" ] || { echo "--- brimtal's output:" >&2; cat "$work/brimtal.log" >&2; }
  [ ! -s "$work/gauge.log" ] || { echo "--- the gauge's output:" >&2; cat "$work/gauge.log" >&2; }
  exit 1
}

screenshot() {
  [ -n "${BRIMTAL_SCREENSHOTS:-}" ] || return 0
  mkdir -p "$BRIMTAL_SCREENSHOTS"
  import -window root "$BRIMTAL_SCREENSHOTS/$1.png" 2>/dev/null || true
}

# The program with its shipped gauge profiles; its port, and the link the gauge makes.
if [ -n "$wine" ]; then
  export WINEPREFIX="$work/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=d;mshtml=d"
  unzip -q "$brimtal" -d "$work"
  mv "$work/brimtal-windows-x64" "$work/app"
  wineboot -i >/dev/null 2>&1
  port=COM9
  link="$WINEPREFIX/dosdevices/com9"
  start=(wine brimtal.exe)
else
  mkdir -p "$work/app/gauges"
  cp "$brimtal" "$work/app/brimtal"
  cp "$profiles"/*.gauge "$work/app/gauges/"
  port="$work/gauge"
  link=$port
  start=(./brimtal)
fi
# English settings, no stored path; the gauge chosen in the preferences.
{ printf '\x01\x00\x00\x00\x00\x00\x00\x00'; head -c 1000 /dev/zero; } >"$work/app/brimtal.CFG"
printf '[Brimtal]\ntolerance=\n[Gauge]\nport=%s\nprofile=plain\n' "$port" >"$work/app/brimtal.ini"

# 602 readings, CR LF after each, as a plain gauge sends them.
for i in $(seq 0 601); do
  printf '+%d.%03d\r\n' $((i / 300)) $((i * 7 % 1000))
done >"$work/readings"
"$fake_gauge" "$link" "$work/readings" >"$work/gauge.log" 2>&1 &
gauge_pid=$!
for _ in $(seq 50); do [ -L "$link" ] && break; sleep 0.1; done
[ -L "$link" ] || fail "the simulated gauge did not start"

echo "1. Brimtal opens the gauge's port at start."
(cd "$work/app" && LC_ALL=cs_CZ.UTF-8 LANG=cs_CZ.UTF-8 "${start[@]}" >"$work/brimtal.log" 2>&1) &
app_pid=$!
wid=$(main_window) || true
[ -n "$wid" ] || fail "no window"
xdotool windowactivate --sync "$wid" 2>/dev/null || true
sleep 1

echo "2. The gauge is unplugged and plugged in again: Brimtal takes the port back by itself."
kill "$gauge_pid"
wait "$gauge_pid" 2>/dev/null || true
sleep 1.5
"$fake_gauge" "$link" "$work/readings" >"$work/gauge.log" 2>&1 &
gauge_pid=$!
for _ in $(seq 50); do [ -L "$link" ] && break; sleep 0.1; done
[ -L "$link" ] || fail "the simulated gauge did not come back"
sleep 2.5  # the port is looked for every second

echo "3. A 301-row table, to its first reading; then the gauge sends 602 readings at once."
measured="$work/measured.txt"
typed=$measured
[ -z "$wine" ] || typed=$(winepath -w "$measured")
for v in 6 100 1 10; do xdotool type --delay 20 "$v"; xdotool key Return; done
xdotool key ctrl+a
xdotool type --delay 5 "$typed"
xdotool key Return Tab Tab   # path -> Folder -> Calculate -> tolerance
xdotool type --delay 20 "0.05"
xdotool key Return Return Return Return  # past the roll and the diameters to the first reading
# Wine may take the queued Returns after the port's bytes: readings before the first cell is
# current have none to go to, and the last Return clears their message.
if [ -n "$wine" ]; then sleep 2; else sleep 0.5; fi
kill -USR1 "$gauge_pid"
for _ in $(seq 100); do grep -q "sent" "$work/gauge.log" && break; sleep 0.1; done
grep -q "sent" "$work/gauge.log" || fail "the gauge could not send its readings"
# Wine under a loaded machine takes longer over 602 readings than the window does natively.
if [ -n "$wine" ]; then sleep 4; else sleep 1.5; fi
screenshot gauge-measured

echo "4. After the last reading Space on Calculate writes the protocol with every value in order."
xdotool key space
for _ in $(seq 100); do [ -s "$measured" ] && break; sleep 0.1; done
sleep 0.3
[ -s "$measured" ] || fail "no protocol after the gauge's readings"
got=$(tr -d '\r' <"$measured" | awk 'NR > 14 && NR <= 14 + 3 * 301 && (NR - 15) % 3 == 1 { print $1; print $3 }')
want=$(for i in $(seq 0 601); do printf '%d.%03d\n' $((i / 300)) $((i * 7 % 1000)); done)
[ "$got" = "$want" ] || fail "readings in the protocol differ: $(diff <(echo "$want") <(echo "$got") | head -5)"

echo "5. Closing the window ends Brimtal with exit code 0."
rc=0
close_window "$app_pid" "$wid" || rc=$?
app_pid=
[ "$rc" -eq 0 ] || fail "exit code $rc"

echo "5 passed, 0 failed"
