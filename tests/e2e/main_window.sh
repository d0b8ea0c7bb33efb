# Sourced by the end-to-end scripts, to find Brimtal's main window and to close it.
#
# main_window [SECONDS] prints the id of Brimtal's main window once it shows, or fails
# after SECONDS (default 120). Polled rather than
# `xdotool search --sync`: Wine makes and drops short-lived windows while it starts (the
# prefix update among them), and an X error on one of those ends xdotool.
main_window() {
  local deadline=$((SECONDS + ${1:-120})) wid
  while [ "$SECONDS" -lt "$deadline" ]; do
    wid=$(xdotool search --onlyvisible --name "Brimtal  verze" 2>/dev/null | head -n 1 || true)
    [ -n "$wid" ] && { echo "$wid"; return 0; }
    sleep 0.2
  done
  return 1
}

# close_window PID WID [SECONDS] closes the window as a user does, Alt+F4 through the
# window manager, and returns Brimtal's exit code. While the window still stands the key
# is sent again: on a busy desktop a key can come before the window has the focus. A
# window that never goes fails after SECONDS (default 60) instead of holding the test.
close_window() {
  local pid=$1 wid=$2 deadline=$((SECONDS + ${3:-60})) next=0 rc=0
  while kill -0 "$pid" 2>/dev/null; do
    if [ "$SECONDS" -ge "$deadline" ]; then
      kill -9 "$pid" 2>/dev/null || true
      wait "$pid" 2>/dev/null || true
      echo "the window did not close" >&2
      return 124
    fi
    if [ "$SECONDS" -ge "$next" ] && xdotool getwindowname "$wid" >/dev/null 2>&1; then
      xdotool windowactivate --sync "$wid" 2>/dev/null || true
      xdotool key --clearmodifiers alt+F4
      next=$((SECONDS + 3))
    fi
    sleep 0.1
  done
  wait "$pid" || rc=$?
  return "$rc"
}

# The languages after DE, whose buttons come last in the Tab order: Shift+Tab from L
# passes them before it reaches DE.
languages_after_german() {
  local list
  list="$(dirname "${BASH_SOURCE[0]}")/../../texts/language_list.h"
  echo $(($(grep -o 'LanguageEntry{"' "$list" | wc -l) - 3))
}
# From L (edL) back to the DE button, and press it; the focus stays there.
press_german_from_l() {
  local n
  for n in $(seq 0 "$(languages_after_german)"); do xdotool key shift+Tab; done
  xdotool key space
}
