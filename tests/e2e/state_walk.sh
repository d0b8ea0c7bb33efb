#!/usr/bin/env bash
# Takes the real window through the states an operator reaches: each crown shape with its
# fields, the point table, the settings and the history windows, the gauge's states with
# the longest line of each kind it can refuse, and the longest messages in each language.
# After every step: each window lies wholly on the screen, frame included; the window
# answers a key within a second; and Tab and Shift+Tab walk every control it offers the
# keyboard, in the order they are drawn (tab_walk.py). Run it under scripts/with-xvfb --wm,
# on a 1280x720 logical screen (BRIMTAL_SCREEN=1920x1080 with QT_SCALE_FACTOR=1.5).
# Usage: state_walk.sh BRIMTAL GAUGE_PROFILES_DIR    (BRIMTAL_SCREENSHOTS=DIR keeps shots)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/main_window.sh"

brimtal=$1
profiles=$2
work=$(mktemp -d /tmp/brimtal-walk-XXXXXX)
trace=$work/focus.trace
cleanup() {
  [ -z "${app_pid:-}" ] || kill "$app_pid" 2>/dev/null || true
  [ -z "${gauge_pid:-}" ] || kill "$gauge_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
step=""
fail() {
  echo "FAIL at \"$step\": $*" >&2
  [ ! -s "$trace" ] || echo "--- the last places of the focus: $(tail -n 15 "$trace" | cut -f 2,4 | tr '\t\n' '@ ')" >&2
  [ ! -s "$work/brimtal.log" ] || { echo "--- brimtal's output:" >&2; cat "$work/brimtal.log" >&2; }
  if [ -n "${BRIMTAL_SCREENSHOTS:-}" ]; then
    mkdir -p "$BRIMTAL_SCREENSHOTS"
    import -window root "$BRIMTAL_SCREENSHOTS/walk-failed.png" 2>/dev/null || true
  fi
  exit 1
}

# With BRIMTAL_WALK_ALL=1 a failed check is reported and the walk goes on, to see every
# fault in one run; the test still fails at the end.
failed_checks=0
soft_fail() {
  if [ "${BRIMTAL_WALK_ALL:-}" = 1 ]; then
    echo "FAIL at \"$step\": $*" >&2
    failed_checks=$((failed_checks + 1))
  else
    fail "$@"
  fi
}

lines() { wc -l <"$trace"; }
last() { tail -n 1 "$trace"; }
focused() { last | cut -f 2; }

# How long the window may take to answer a key; the sanitizers' build is slower by design.
answer_ns=$((${BRIMTAL_WALK_ANSWER_MS:-1000} * 1000000))

# Presses KEY and waits a second at most for the focus to move: the window's answer. Tab
# leaves every table and date at once; only the point table, a grid typed into cell by
# cell, walks its cells first (up to 64 more presses leave it). A table or a date (its
# year, month and day) that holds Tab is a fault;
# with BRIMTAL_WALK_ALL=1 it is reported and the walk presses on out of it.
press_and_wait() {
  local before deadline cells=0
  before=$(lines)
  xdotool key --clearmodifiers "$1"
  deadline=$(($(date +%s%N) + answer_ns))
  while [ "$(lines)" -le "$before" ]; do
    if [ "$(date +%s%N)" -ge "$deadline" ]; then
      case $(focused) in
        tbPoints) ;;
        tb* | de*) [ "$cells" -gt 0 ] || soft_fail "$1 stays in $(focused): it moves a cell" ;;
        *) return 1 ;;
      esac
      cells=$((cells + 1))
      if [ "$cells" -gt 64 ]; then
        # A table that never lets go: to see the faults after it, the walk clicks its way
        # out to the control listed after it.
        [ "${BRIMTAL_WALK_ALL:-}" = 1 ] && [ "$(focused)" != tbPoints ] || return 1
        escape_table "$(focused)"
        deadline=$(($(date +%s%N) + answer_ns))
        continue
      fi
      xdotool key --clearmodifiers "$1"
      deadline=$(($(date +%s%N) + 250000000))
    fi
    sleep 0.02
  done
}

# Every visible window of the program, frame included, lies on the screen.
check_on_screen() {
  local sw sh wid info x y w h
  read -r sw sh < <(xdotool getdisplaygeometry)
  for wid in $(xdotool search --onlyvisible --pid "$app_pid" 2>/dev/null); do
    info=$(xwininfo -id "$wid" -frame 2>/dev/null) || continue
    x=$(awk '/Absolute upper-left X/ { print $4 }' <<<"$info")
    y=$(awk '/Absolute upper-left Y/ { print $4 }' <<<"$info")
    w=$(awk '/Width:/ { print $2 }' <<<"$info")
    h=$(awk '/Height:/ { print $2 }' <<<"$info")
    # Qt's own helper windows are 1x1 or smaller; the operator never sees them.
    [ "$w" -gt 10 ] && [ "$h" -gt 10 ] || continue
    [ "$x" -ge 0 ] && [ "$y" -ge 0 ] && [ $((x + w)) -le "$sw" ] && [ $((y + h)) -le "$sh" ] ||
      soft_fail "window \"$(xdotool getwindowname "$wid")\" is ${w}x${h} at $x,$y on ${sw}x${sh}"
  done
}

# The checks after a step: on the screen, answering, and the Tab walk there and back.
check() {
  step=$1
  echo "-- $step"
  sleep 0.3
  check_on_screen
  local from to start presses=0
  from=$(lines)
  press_and_wait Tab || fail "no answer to Tab within a second"
  start=$(focused)
  while :; do
    presses=$((presses + 1))
    [ "$presses" -le 80 ] || fail "Tab does not come round to $start in 80 presses"
    press_and_wait Tab || fail "Tab stays in $(focused) (or the window stopped answering)"
    [ "$(focused)" != "$start" ] || break
  done
  to=$(lines)
  for _ in $(seq "$presses"); do
    press_and_wait shift+Tab || fail "Shift+Tab stays in $(focused)"
  done
  # The language buttons sit above the rows but have always come last, after Calculate.
  python3 "$here/tab_walk.py" "$trace" "$from" "$to" btCZ,btEN,btD,btSK,btPL || soft_fail "the Tab walk"
  check_on_screen
  if [ -n "${BRIMTAL_SCREENSHOTS:-}" ]; then
    mkdir -p "$BRIMTAL_SCREENSHOTS"
    import -window root "$BRIMTAL_SCREENSHOTS/walk-$(tr ' /' '__' <<<"$step").png" 2>/dev/null || true
  fi
}

# Tab until the focus is on NAME (the focus trace's name for it); false, where twice round
# the largest window's ring never reaches it (a control the state leaves hidden or disabled).
reach() {
  local n
  for n in $(seq 80); do
    [ "$(focused)" != "$1" ] || return 0
    press_and_wait Tab || fail "no answer while looking for $1"
  done
  return 1
}

# Tab to the control NAME, which must be there.
tab_to() { reach "$1" || fail "Tab never reaches $1"; }

# A click in the middle of the control NAME, wherever the last trace line drew it.
click() {
  local place x y w h
  place=$(last | cut -f 5 | tr ';' '\n' | awk -F@ -v n="$1" '$1 == n { print $2 }')
  [ -n "$place" ] || fail "no control $1 to click"
  IFS=, read -r x y w h <<<"$place"
  # The trace's places are Qt's logical pixels; the pointer moves in the screen's.
  read -r x y < <(awk -v s="${QT_SCALE_FACTOR:-1}" -v x=$((x + w / 2)) -v y=$((y + h / 2)) \
    'BEGIN { printf "%d %d\n", x * s, y * s }')
  xdotool mousemove "$x" "$y" click 1
  sleep 0.3
}

escape_table() {
  local names next
  names=$(last | cut -f 5 | tr ';' '\n' | cut -d @ -f 1)
  next=$(awk -v t="$1" 'found && $0 !~ /^tb/ { print; exit } $0 == t { found = 1 }' <<<"$names")
  click "${next:-$(head -n 1 <<<"$names")}"
}

type_fields() {
  local v
  for v in "$@"; do
    xdotool type --delay 10 "$v"
    xdotool key Return
  done
}

gauge_sends() { printf -- "$1" >"$work/gauge.fifo"; sleep "${2:-0.5}"; }

# The panel the focus is in (the trace's sixth field), as far as the page it is on: a
# column of a page is a panel within it.
panel() { last | cut -f 6 | cut -d / -f 1; }

# Presses KEY, then Tab until the focus is on a page rather than the pages' tabs (the
# focus goes there when the page it was on is hidden): prints that page.
page_after() {
  local n
  xdotool key --clearmodifiers "$1"
  sleep 0.5
  for n in 1 2 3; do
    press_and_wait Tab || fail "no answer to Tab after $1"
    case $(panel) in pg*) break ;; esac
  done
  panel
}

# Ctrl+Tab goes to the history window's next page wherever the focus is: from each of
# NAMES on the Grinds page to the Capability page, and on by way of the Rolls page back
# round.
check_pages() {
  local name page
  for name in "$@"; do
    tab_to "$name"
    page=$(page_after ctrl+Tab)
    [ "$page" = pgCapability ] ||
      soft_fail "Ctrl+Tab from $name does not go to the Capability page (the focus is in $page)"
    page=$(page_after ctrl+Tab)
    [ "$page" = pgRolls ] || soft_fail "Ctrl+Tab on the Capability page goes to $page, not Rolls"
    page=$(page_after ctrl+Tab)
    [ "$page" = pgGrinds ] || fail "Ctrl+Tab from the Rolls page goes to $page, not Grinds"
  done
}

# Ctrl+Tab from each of NAMES on PAGE goes to NEXT, and Ctrl+Shift+Tab back to PAGE:
# the keys switch pages from any field, choice box, date or table.
check_page_keys() {
  local page=$1 next=$2 name got
  shift 2
  for name in "$@"; do
    reach "$name" || continue
    got=$(page_after ctrl+Tab)
    [ "$got" = "$next" ] || soft_fail "Ctrl+Tab from $name on $page goes to $got, not $next"
    got=$(page_after ctrl+shift+Tab)
    [ "$got" = "$page" ] || soft_fail "Ctrl+Shift+Tab from $next goes to $got, not back to $page"
  done
}

# The history window with the panel's roll chosen, a grind opened, each table left by Tab
# and each page by Ctrl+Tab; the Capability page's study, the hostile rows among it; the
# Rolls page.
visit_history() {
  tab_to btHistory
  xdotool key space
  sleep 1
  check "$1: the history, its roll chosen"
  tab_to tbRollGrinds
  xdotool key Return
  check "$1: the history, a grind opened"
  check_pages edSearch tbRollGrinds tbLastGrinds tbGrindReadings
  tab_to edSearch
  xdotool key --clearmodifiers ctrl+Tab
  check "$1: the Capability page, a study shown"
  # The keys do not depend on the language: every control of the other pages, once.
  if [ "$1" = btCZ ]; then
    check_page_keys pgCapability pgRolls cbCapabilityGrinder cbCapabilityShape \
      deCapabilityFrom deCapabilityTo cbCapabilityRules cbCapabilityCharacteristic \
      tbCapabilityGrinders lsCapabilityLeftOut btCapabilityPdf
  fi
  xdotool key --clearmodifiers ctrl+Tab
  check "$1: the Rolls page"
  if [ "$1" = btCZ ]; then
    check_page_keys pgRolls pgGrinds sbDueMonths tbRolls btRollsCsv btRollsPdf
  fi
  xdotool key Escape
  sleep 0.5
}

# The settings with each number it refuses and a Q-DAS folder that is not there.
visit_settings() {
  tab_to btSettings
  xdotool key space
  sleep 1
  local field value what
  for field_value in "edOperatorNumber 10000000000 an operator number one digit too long" \
    "edGrinderNumber 0 a grinder number out of range" \
    "edQDasFolder $work/no-such-spc-folder the Q-DAS folder missing"; do
    read -r field value what <<<"$field_value"
    tab_to "$field"
    xdotool key ctrl+a
    xdotool type --delay 5 "$value"
    xdotool key Return
    check "$1: the settings refusing $what"
    tab_to "$field"
    xdotool key ctrl+a BackSpace
  done
  xdotool key Escape
  sleep 0.5
}

# ---------------------------------------------------------------------------------------
mkdir -p "$work/app/gauges"
cp "$brimtal" "$work/app/brimtal"
cp "$profiles"/*.gauge "$work/app/gauges/"
# English, no stored path; a plain gauge on a port that is not there yet.
{ printf '\x01\x00\x00\x00\x00\x00\x00\x00'; head -c 1000 /dev/zero; } >"$work/app/brimtal.CFG"
port=$work/a-gauge-port-whose-name-runs-on-as-long-as-a-shop-serial-adapter-name-can-run
printf '[Gauge]\nport=%s\nprofile=plain\n' "$port" >"$work/app/brimtal.ini"
: >"$trace"
# exec: the windows are found by the program's own process id.
(cd "$work/app" && BRIMTAL_FOCUS_TRACE=$trace LC_ALL=cs_CZ.UTF-8 LANG=cs_CZ.UTF-8 \
  exec ./brimtal >"$work/brimtal.log" 2>&1) &
app_pid=$!
wid=$(main_window) || true
[ -n "$wid" ] || fail "no window"
xdotool windowactivate --sync "$wid" 2>/dev/null || true
for _ in $(seq 50); do [ -s "$trace" ] && break; sleep 0.1; done
[ -s "$trace" ] || fail "no focus trace: is BRIMTAL_FOCUS_TRACE honoured?"

check "start, the gauge's port missing"
tab_to edL
type_fields 2 100 0,1 250
check "inputs accepted"

echo "The crown shapes, each with its fields"
for shape in cosine polynomial "point table"; do
  tab_to cbShape
  xdotool key Down
  check "shape: $shape"
done
tab_to btShapeTable
xdotool key space
check "the point table"
xdotool key Escape
tab_to cbShape
xdotool key Home
check "back to the plain crown"

echo "The settings and the history windows"
tab_to btSettings
xdotool key space
check "the settings"
xdotool key Escape
tab_to btHistory
xdotool key space
check "the history"
xdotool key Escape

echo "The gauge: plugged in, then what it sends and what it can refuse"
mkfifo "$work/gauge.fifo"
python3 "$here/pty_gauge.py" "$port" "$work/gauge.fifo" &
gauge_pid=$!
for _ in $(seq 50); do [ -L "$port" ] && break; sleep 0.1; done
[ -L "$port" ] || fail "the simulated gauge did not start"
sleep 3
check "gauge connected"
# A reading goes into the cell the table's cursor is on.
tab_to tbReadings
gauge_sends '+0.005\r\n'
check "a reading taken"
gauge_sends '\x81\x82\x83\x84\x85\x86\x87\x88\x89\x8a\x8b\x8c\x8d\x8e\x8f\x90\r'
check "noise refused"
gauge_sends "+$(printf '9%.0s' $(seq 80))\r\n"
check "a long line refused"
gauge_sends '+0.0' 1
gauge_sends '07\r\n'
check "a cut line refused"

echo "A grind recorded, then rows other programs wrote into the history"
tab_to edTolerance
xdotool key ctrl+a
type_fields 0,05 WALK-1 812 811,5
for reading in +0.004 +0.003 -0.002 +0.001; do gauge_sends "$reading\r\n"; done
tab_to btVypocet
xdotool key space
sleep 1
history=$work/app/brimtal-history.sqlite
[ -s "$history" ] || fail "no history beside the program after Calculate"
[ "$(sqlite3 "$history" 'SELECT COUNT(*) FROM grind')" = 1 ] || fail "the grind was not recorded"
# Thirty more of the roll's grinds on two grinders, and two no program should write: a
# diameter of 300 digits and a tolerance of 1e-300. Copied from the one recorded, so that
# every column holds what the history's own columns hold.
{
  echo "CREATE TEMP TABLE g0 AS SELECT * FROM grind;"
  echo "CREATE TEMP TABLE g AS SELECT * FROM grind;"
  echo "CREATE TEMP TABLE r AS SELECT * FROM reading;"
  for i in $(seq 1 32); do
    case $i in
      31) odd="diameter_after = 1e300, diameter_before = 2e300" ;;
      32) odd="tolerance = 1e-300" ;;
      *) odd="achieved_crown = crown_rise_h + ($((i * 7 % 11)) - 5) / 1000.0" ;;
    esac
    echo "DELETE FROM g; INSERT INTO g SELECT * FROM g0;"
    # The two odd ones the newest: the roll's life and its charts are made of them.
    echo "UPDATE g SET uuid = 'walk-$i', recorded_at = recorded_at + $(((i > 30 ? 60 : -3600) * i)),"
    echo "  grinder = 'WS $((i % 2 + 1))', $odd;"
    echo "UPDATE r SET grind_uuid = 'walk-$i';"
    echo "INSERT INTO grind SELECT * FROM g; INSERT INTO reading SELECT * FROM r;"
  done
} | sqlite3 "$history" || fail "the rows could not be written into the history"
kill "$gauge_pid"
wait "$gauge_pid" 2>/dev/null || true
gauge_pid=""
sleep 1
check "gauge unplugged"

echo "The longest messages in each language"
for language in btCZ btEN btD btSK btPL; do
  click "$language"
  visit_history "$language"
  visit_settings "$language"
  tab_to edL
  type_fields 999999999
  check "$language: L out of range"
  tab_to edCSV
  xdotool key ctrl+a
  xdotool type --delay 2 "$work/no-such-folder/$(printf 'x%.0s' $(seq 120))/roll.txt"
  xdotool key Return
  check "$language: a protocol path that cannot be written"
done

echo "In inches, chosen in Settings by the keyboard"
tab_to btSettings
xdotool key space
sleep 1
tab_to cbUnits
xdotool key Down Return
sleep 0.5
for language in btEN btPL; do
  click "$language"
  tab_to edL
  type_fields 2 100 0,004 10
  check "$language, inches: the rows in inches"
  visit_history "$language, inches"
  visit_settings "$language, inches"
  tab_to edL
  type_fields 999999999
  check "$language, inches: L out of range"
done

close_window "$app_pid" "$wid" || fail "exit code $?"
app_pid=""
[ "$failed_checks" -eq 0 ] || { echo "0 passed, 1 failed ($failed_checks checks)"; exit 1; }
echo "1 passed, 0 failed"
