#!/usr/bin/env bash
# The window on the screens shops have: started with no stored place, given a measurement
# with readings so that every panel shows, it must lie wholly on the screen, frame
# included. Run under scripts/with-xvfb --wm with BRIMTAL_SCREEN set; QT_SCALE_FACTOR
# may scale it (1920x1080 at 1.5 is a logical 1280x720).
# Usage: screens_e2e.sh BRIMTAL NAME    (BRIMTAL_SCREENSHOTS=DIR keeps DIR/NAME.png)
set -euo pipefail
. "$(dirname "$0")/main_window.sh"

brimtal=$1
name=$2
work=$(mktemp -d /tmp/brimtal-screens-XXXXXX)
cleanup() {
  [ -z "${app_pid:-}" ] || kill "$app_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL ($name): $*" >&2
  [ ! -s "$work/brimtal.log" ] || { echo "--- brimtal's output:" >&2; cat "$work/brimtal.log" >&2; }
  exit 1
}

mkdir -p "$work/app"
cp "$brimtal" "$work/app/brimtal"
(cd "$work/app" && ./brimtal >"$work/brimtal.log" 2>&1) &
app_pid=$!
wid=$(main_window 30) || true
[ -n "$wid" ] || fail "no window"
xdotool windowactivate --sync "$wid" 2>/dev/null || true
sleep 0.5
for v in 2 100 0,1 300; do xdotool type --delay 20 "$v"; xdotool key Return; done
xdotool key ctrl+a
xdotool type --delay 5 "$work/roll.txt"
xdotool key Return Tab Tab
xdotool type --delay 20 "0,005"
xdotool key Return Return Return Return
xdotool key --delay 20 0 period 0 0 1 Return 0 period 0 0 2 Return 0 period 0 1 2 Return \
  0 period 0 0 8 Return 0 period 0 3 5 Return 0 period 0 4 7 Return
sleep 1

read -r sw sh < <(xdotool getdisplaygeometry)
# The frame's outer edges, as the window manager placed them.
info=$(xwininfo -id "$wid" -frame 2>/dev/null || xwininfo -id "$wid")
x=$(awk '/Absolute upper-left X/ { print $4 }' <<<"$info")
y=$(awk '/Absolute upper-left Y/ { print $4 }' <<<"$info")
w=$(awk '/Width:/ { print $2 }' <<<"$info")
h=$(awk '/Height:/ { print $2 }' <<<"$info")
echo "   $name: screen ${sw}x${sh}, window ${w}x${h} at $x,$y"
[ "$x" -ge 0 ] && [ "$y" -ge 0 ] || fail "the window starts off the screen at $x,$y"
[ $((x + w)) -le "$sw" ] && [ $((y + h)) -le "$sh" ] ||
  fail "the window ends off the screen: ${w}x${h} at $x,$y on ${sw}x${sh}"
if [ -n "${BRIMTAL_SCREENSHOTS:-}" ]; then
  mkdir -p "$BRIMTAL_SCREENSHOTS"
  import -window root "$BRIMTAL_SCREENSHOTS/$name.png" 2>/dev/null || true
fi
close_window "$app_pid" "$wid" || fail "exit code $?"
app_pid=""
echo "1 passed, 0 failed"
