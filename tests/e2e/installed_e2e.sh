#!/usr/bin/env bash
# The installed program, as an operator gets it: `cmake --install` into a scratch prefix
# whose bin folder the operator cannot write, started through its menu entry's Exec line
# by an unprivileged user (nobody, when root runs the suite). The settings must persist
# across two starts, in the user's configuration folder. Run it under scripts/with-xvfb --wm.
# Usage: installed_e2e.sh BUILD_DIR FIXTURES_DIR
set -euo pipefail
build=$1
fixtures=$2
. "$(dirname "$0")/main_window.sh"
work=$(mktemp -d /tmp/brimtal-installed-XXXXXX)
trap 'pkill -u "$(id -u "$user")" -f "$prefix/usr/bin/brimtal" 2>/dev/null || true; rm -rf "$work"' EXIT
chmod 755 "$work"
prefix="$work/prefix"
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix/usr" >/dev/null
app="$prefix/usr/share/applications/cz.brimtal.Brimtal.desktop"
desktop-file-validate "$app" || fail "desktop entry"
appstreamcli validate --no-net "$prefix/usr/share/metainfo/cz.brimtal.Brimtal.metainfo.xml" \
  >/dev/null || fail "metainfo"
for size in 16 32 48 256; do
  [ -s "$prefix/usr/share/icons/hicolor/${size}x${size}/apps/cz.brimtal.Brimtal.png" ] ||
    fail "no ${size}px icon"
done
for profile in plain channel-header request-7e2; do
  [ -s "$prefix/usr/share/brimtal/gauges/$profile.gauge" ] || fail "no gauge profile $profile"
done
for format in csv equidistant; do
  [ -s "$prefix/usr/share/brimtal/corrections/$format.format" ] || fail "no correction format $format"
done
exec_line=$(sed -n 's/^Exec=//p' "$app")

if [ "$(id -u)" -eq 0 ]; then user=nobody; else user=$(id -un); chmod 555 "$prefix/usr/bin"; fi
# Under the sanitizers, the user must be able to read the leak suppressions, wherever the
# clone lies.
if [[ "${LSAN_OPTIONS:-}" =~ suppressions=([^:]*) ]]; then
  cp "${BASH_REMATCH[1]}" "$work/lsan.supp"
  chmod 644 "$work/lsan.supp"
  export LSAN_OPTIONS=${LSAN_OPTIONS/${BASH_REMATCH[1]}/$work/lsan.supp}
fi
home="$work/home"
mkdir -p "$home"
[ "$user" = nobody ] && chown nobody "$home"
as_user() {
  if [ "$user" = nobody ]; then runuser -u nobody -- "$@"; else "$@"; fi
}
as_user test -w "$prefix/usr/bin" && fail "the operator may write the program's folder"

start() {
  # As the menu starts it: the Exec line, on PATH, in the home folder.
  (cd "$home" && as_user env HOME="$home" XDG_CONFIG_HOME= PATH="$prefix/usr/bin:$PATH" \
     DISPLAY="$DISPLAY" XDG_RUNTIME_DIR="$home" $exec_line >"$work/log" 2>&1) &
  pid=$!
  wid=$(timeout 30 xdotool search --sync --onlyvisible --name "Brimtal  verze" | head -n 1) ||
    fail "no window: $(cat "$work/log")"
  xdotool windowactivate --sync "$wid" 2>/dev/null || true
  sleep 0.3
}
finish() {
  local rc=0
  close_window "$pid" "$wid" || rc=$?
  [ "$rc" -eq 0 ] || fail "exit code $rc"
}
inputs() { for v in 2 100 0,1 300; do xdotool type --delay 20 "$v"; xdotool key Return; done; }

echo "1. First start: German, the example, a protocol in the home folder."
start
press_german_from_l   # DE, then round to L
for _ in $(seq 0 "$(languages_after_german)"); do xdotool key Tab; done
inputs
xdotool key ctrl+a
xdotool type --delay 5 "$home/p.txt"
xdotool key Return Tab space
for _ in $(seq 100); do [ -s "$home/p.txt" ] && break; sleep 0.1; done
finish
cfg="$home/.config/brimtal/brimtal.CFG"
[ "$(stat -c %s "$cfg" 2>/dev/null)" = 1008 ] || fail "no settings in the user's folder"
[ ! -e "$prefix/usr/bin/brimtal.CFG" ] || fail "settings beside the installed program"
cmp "$home/p.txt" "$fixtures/protocol_de.txt" || fail "first protocol"
rm "$home/p.txt"

echo "2. Second start: the stored language and path come back."
start
inputs
xdotool key Tab Tab space          # path field unchanged, Folder, Calculate
for _ in $(seq 100); do [ -s "$home/p.txt" ] && break; sleep 0.1; done
finish
cmp "$home/p.txt" "$fixtures/protocol_de.txt" || fail "second protocol: settings not kept"
echo "2 passed, 0 failed"
