#!/usr/bin/env bash
# The Windows build under Wine, driven as an operator would: for each language the
# settings file beside brimtal.exe, the example typed in, Calculate, and the protocol
# compared byte for byte with the Linux fixture; then the 80-bit tie, the settings file
# and a quiet close. Run it under scripts/with-xvfb --wm.
# Usage: wine_e2e.sh ZIP FIXTURES_DIR
set -euo pipefail
. "$(dirname "$0")/../e2e/main_window.sh"
zip=$1
fixtures=$2
work=$(mktemp -d /tmp/brimtal-wine-XXXXXX)
export WINEPREFIX="$work/prefix" WINEDEBUG=-all
trap 'wineserver -k 2>/dev/null || true; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
unzip -q "$zip" -d "$work"
app="$work/brimtal-windows-x64"
drive_c="$WINEPREFIX/drive_c"

settings_record() {  # language, path[, unit system]
  printf "\\x$(printf %02x "$1")\\x00\\x00\\x00\\x0${3:-0}\\x00\\x00\\x00"
  printf '%s' "$2"
  head -c $((1000 - ${#2})) /dev/zero
}

run() {  # L S h M: start, type, Calculate, close; the exit code must be 0
  (cd "$app" && wine brimtal.exe >"$work/log" 2>&1) &
  local pid=$!
  wid=$(main_window) || fail "no window under Wine"
  xdotool windowactivate --sync "$wid" 2>/dev/null || true
  sleep 0.5
  for v in "$@"; do xdotool type --delay 30 "$v"; xdotool key Return; done
  xdotool key Return Tab space  # the stored path as it is, Folder, Calculate
  sleep 1.5
  local rc=0
  close_window "$pid" "$wid" 120 || rc=$?
  [ "$rc" -eq 0 ] || fail "exit code $rc"
}

# Each language: Czech, English and German from the record alone; Slovak and Polish, which
# the record keeps as Czech and English, from brimtal.ini beside it.
languages=(cs en de sk pl)
records=(0 1 2 0 1)
for i in 0 1 2 3 4; do
  name=${languages[$i]}
  language=${records[$i]}
  echo "protocol in ${name}"
  # A stale unit system, which loading resets: the file saved after the protocol shows it.
  settings_record "$language" "C:\\p_${name}.txt" 1 >"$app/brimtal.CFG"
  rm -f "$app/brimtal.ini"
  [ "$i" -lt 3 ] || printf '[Brimtal]\r\nlanguage=%s\r\n' "$name" >"$app/brimtal.ini"
  run 2 100 0,1 300
  grep -q "^language=${name}"$'\r'"\?$" "$app/brimtal.ini" || fail "the ${name} language not kept in brimtal.ini"
  cmp "$drive_c/p_${name}.txt" "$fixtures/protocol_${name}.txt" ||
    fail "the ${name} protocol differs from Linux"
  # Saved after the protocol: 1008 bytes beside brimtal.exe, the unit system reset.
  settings_record "$language" "C:\\p_${name}.txt" >"$work/expected.CFG"
  cmp "$app/brimtal.CFG" "$work/expected.CFG" || fail "settings beside brimtal.exe"
  [ ! -e "$WINEPREFIX/drive_c/users/$(id -un)/AppData/Roaming/Brimtal" ] || fail "settings in %APPDATA%"
done
rm -f "$app/brimtal.ini"  # the record's language from here

echo "the half-way ties: 0.040 at 45 mm, 12.5 -> 12 and 37.5 -> 38"
settings_record 1 "C:\\ties.txt" >"$app/brimtal.CFG"
run 0.1 10 0.05 45
tr -d '\r' <"$drive_c/ties.txt" | grep -q '^    45      0.040 ' || fail "0.040 tie"
settings_record 1 "C:\\half.txt" >"$app/brimtal.CFG"
run 0.1 10 0.05 12,5
tr -d '\r' <"$drive_c/half.txt" | grep -q '^    12 ' || fail "12.5 -> 12"
tr -d '\r' <"$drive_c/half.txt" | grep -q '^    38 ' || fail "37.5 -> 38"
echo "5 passed, 0 failed"
