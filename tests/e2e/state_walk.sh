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

# Presses KEY and waits a second at most for the focus to move: the window's answer. In
# a table (tb...) Tab first walks its cells: up to 64 more presses may leave it.
press_and_wait() {
  local before deadline cells=0
  before=$(lines)
  xdotool key --clearmodifiers "$1"
  deadline=$(($(date +%s%N) + answer_ns))
  while [ "$(lines)" -le "$before" ]; do
    if [ "$(date +%s%N)" -ge "$deadline" ]; then
      case $(focused) in tb*) ;; *) return 1 ;; esac
      cells=$((cells + 1))
      [ "$cells" -le 64 ] || return 1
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
  python3 "$here/tab_walk.py" "$trace" "$from" "$to" btCZ,btEN,btD || soft_fail "the Tab walk"
  check_on_screen
  if [ -n "${BRIMTAL_SCREENSHOTS:-}" ]; then
    mkdir -p "$BRIMTAL_SCREENSHOTS"
    import -window root "$BRIMTAL_SCREENSHOTS/walk-$(tr ' /' '__' <<<"$step").png" 2>/dev/null || true
  fi
}

# Tab to the control NAME (the focus trace's name for it).
tab_to() {
  local n
  for n in $(seq 80); do
    [ "$(focused)" != "$1" ] || return 0
    press_and_wait Tab || fail "no answer while looking for $1"
  done
  fail "Tab never reaches $1"
}

# A click in the middle of the control NAME, wherever the last trace line drew it.
click() {
  local place x y w h
  place=$(last | cut -f 5 | tr ';' '\n' | awk -F@ -v n="$1" '$1 == n { print $2 }')
  [ -n "$place" ] || fail "no control $1 to click"
  IFS=, read -r x y w h <<<"$place"
  xdotool mousemove $((x + w / 2)) $((y + h / 2)) click 1
  sleep 0.3
}

type_fields() {
  local v
  for v in "$@"; do
    xdotool type --delay 10 "$v"
    xdotool key Return
  done
}

gauge_sends() { printf "$1" >"$work/gauge.fifo"; sleep "${2:-0.5}"; }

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
kill "$gauge_pid"
wait "$gauge_pid" 2>/dev/null || true
gauge_pid=""
sleep 1
check "gauge unplugged"

echo "The longest messages in each language"
for language in btCZ btEN btD; do
  click "$language"
  tab_to edL
  type_fields 999999999
  check "$language: L out of range"
  tab_to edCSV
  xdotool key ctrl+a
  xdotool type --delay 2 "$work/no-such-folder/$(printf 'x%.0s' $(seq 120))/roll.txt"
  xdotool key Return
  check "$language: a protocol path that cannot be written"
done

close_window "$app_pid" "$wid" || fail "exit code $?"
app_pid=""
[ "$failed_checks" -eq 0 ] || { echo "0 passed, 1 failed ($failed_checks checks)"; exit 1; }
echo "1 passed, 0 failed"
