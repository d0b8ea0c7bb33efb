# Sourced by the end-to-end scripts: main_window [SECONDS] prints the id of Brimtal's main
# window once it shows, or fails after SECONDS (default 120). Polled rather than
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
