#!/usr/bin/env bash
# The Windows installer under Wine, in a fresh prefix, as a shop's IT deploys it: a
# silent install; the files, the Start-menu shortcut and the uninstall entry; the
# installed program writing a protocol with its data in %APPDATA% and nothing in Program
# Files; a newer build installed over it keeping that data; an older one refused; a silent
# uninstall that leaves the user's data. The installed program runs from another current
# folder; its print preview opens, shows the page and closes, and, given a scratch
# PostgreSQL server (scripts/pg-test-server's state folder and a database set up for
# Brimtal), its grind reaches that server. Run it under scripts/with-xvfb --wm.
# Usage: wine_msi.sh MSI NEWER_MSI WXS [PG_STATE DATABASE]
set -euo pipefail
. "$(dirname "$0")/../e2e/main_window.sh"
msi=$1
newer=$2
wxs=$3
pg=${4:-}
database=${5:-}
work=$(mktemp -d /tmp/brimtal-msi-XXXXXX)
# No Linux menu entries from the shortcut, no Mono or Gecko prompts.
export WINEPREFIX="$work/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=d;mshtml=d"
trap 'wineserver -k 2>/dev/null || true; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
passed=0
pass() { echo "  ok: $*"; passed=$((passed + 1)); }

wineboot -i >/dev/null 2>&1
drive_c="$WINEPREFIX/drive_c"
program="$drive_c/Program Files/Brimtal"
data="$drive_c/users/$(id -un)/AppData/Roaming/Brimtal"
# The history stays on the PC: %APPDATA% may be redirected to a share, where its log fails.
localdata="$drive_c/users/$(id -un)/AppData/Local/Brimtal"
# Wine puts a per-machine shortcut in the user's Start menu; Windows in ProgramData's.
shortcuts=("$drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Brimtal.lnk"
           "$drive_c/users/$(id -un)/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Brimtal.lnk")
shortcut_exists() { [ -f "${shortcuts[0]}" ] || [ -f "${shortcuts[1]}" ]; }
uninstall_entry() {  # the Brimtal block of the uninstall keys, CR-free
  wine reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall' /s 2>/dev/null |
    tr -d '\r' | awk '/^HKEY/ { block = "" } { block = block $0 "\n" }
                      /DisplayName +REG_SZ +Brimtal$/ { found = 1 }
                      /^$/ { if (found) { printf "%s", block; exit } }'
}
version_of() { sed -n 's/.*brimtal-\(.*\)-x64\.msi$/\1/p' <<<"$1"; }
installed_files() { (cd "$program" && find . -type f | sed 's|^\./||' | sort); }

echo "1. A silent install."
wine msiexec /i "$(winepath -w "$msi")" /qn || fail "msiexec /i exit code $?"
pass "installed with no questions"

echo "2. The files, the shortcut and the uninstall entry."
# What the .wxs names, and Qt's translations, which scripts/package-windows adds to it
# for each language Debian translates.
expected=$( (grep -o 'Source="[^"]*"' "$wxs" | sed 's/^Source="//; s/"$//'
             msiinfo export "$msi" File | tr -d '\r' | awk -F'\t' '$3 ~ /^qtbase_.*\.qm$/ { print "translations/" $3 }') |
           sort -u)
[ "$(installed_files)" = "$expected" ] || fail "Program Files\\Brimtal holds: $(installed_files | tr '\n' ' ')"
shortcut_exists || fail "no Brimtal.lnk in the Start menu"
entry=$(uninstall_entry)
grep -Eq "DisplayVersion +REG_SZ +$(version_of "$msi")$" <<<"$entry" || fail "uninstall entry: $entry"
grep -Eq "Publisher +REG_SZ +Brimtal developers$" <<<"$entry" || fail "no publisher: $entry"
grep -Eq "HelpLink +REG_SZ +https://" <<<"$entry" || fail "no help link: $entry"
grep -Eq "UninstallString .*MsiExec.exe /X[{]" <<<"$entry" || fail "no uninstall command: $entry"
pass "files, Start-menu shortcut and uninstall entry"
# A copy of the install, its printing library to be removed for step 6.
copy="$drive_c/Brimtal-copy"
cp -r "$program" "$copy"

echo "3. The installed program, started elsewhere: the print preview shows the page; the"
echo "   protocol is written, the grind goes to the server; its data lands in %APPDATA% only."
before=$(installed_files)
if [ -n "$pg" ]; then
  # The shop's server as a grinder PC has it: a grinder's login, its password in the
  # password file (reached through Wine's Z: drive).
  mkdir -p "$data"
  printf '[History]\nserver=host=127.0.0.1 port=%s user=brimtal_grinder dbname=%s passfile=Z:%s/pgpass sslrootcert=Z:%s\n' \
    "$(cat "$pg/port")" "$database" "$pg" "$(cat "$pg/rootcert")" >"$data/brimtal.ini"
fi
(cd "$drive_c" && wine 'C:\Program Files\Brimtal\brimtal.exe' >"$work/log" 2>&1) &
app=$!
wid=$(main_window) || true
[ -n "$wid" ] || fail "the installed brimtal.exe shows no window"
xdotool windowactivate --sync "$wid" 2>/dev/null || true
sleep 0.5
for v in 0,1 10 0,05 45; do xdotool type --delay 30 "$v"; xdotool key Return; done
xdotool key ctrl+a
xdotool type --delay 30 'C:\protokol.txt'
xdotool key Return Tab Tab          # path -> Folder -> Calculate -> tolerance
xdotool type --delay 30 "0,05"
xdotool key Return
xdotool type --delay 30 "W-4711"    # the roll, so that the grind goes into the history
xdotool key Return Return Return    # past the diameters to the first reading
xdotool type --delay 30 "0,001"
xdotool key Return
# The rest of the table left empty: Escape steps over a cell, and past the last one to
# Calculate, where a further Escape does nothing.
for _ in $(seq 12); do xdotool key Escape; done
# Print: the preview in the window's language (Czech, Qt's own text), with the page drawn.
xdotool key ctrl+p
preview=$(timeout 30 xdotool search --sync --onlyvisible --name "^(Náhled tisku|Print Preview|Druckvorschau)$" |
            head -n 1) || true
[ -n "$preview" ] || fail "no print preview: $(tr -d '\r' <"$work/log")"
sleep 1
if [ -n "${BRIMTAL_SCREENSHOTS:-}" ]; then
  mkdir -p "$BRIMTAL_SCREENSHOTS"
  import -window root "$BRIMTAL_SCREENSHOTS/wine-print-preview.png"
fi
# The page: below the toolbar, the paper (pure white on the preview's grey) carries ink; an
# empty page or a failed paint would be paper alone.
import -window "$preview" "$work/preview.ppm" 2>/dev/null
convert "$work/preview.ppm" -chop 0x50 "$work/sheet.ppm"
paper=$(convert "$work/sheet.ppm" -fill black +opaque white -trim -format '%wx%h%X%Y' info:)
ink=$(convert "$work/sheet.ppm" -crop "$paper" +repage -colorspace gray -threshold 75% -negate \
        -format '%[fx:mean]' info:)
awk -v ink="$ink" 'BEGIN { exit !(ink > 0.003 && ink < 0.5) }' ||
  fail "the print preview shows no page: paper $paper, ink $ink"
xdotool windowactivate --sync "$preview" 2>/dev/null || true
xdotool key Escape
for _ in $(seq 50); do
  xdotool search --onlyvisible --name "^(Náhled tisku|Print Preview|Druckvorschau)$" >/dev/null 2>&1 || break
  sleep 0.2
done
! xdotool search --onlyvisible --name "^(Náhled tisku|Print Preview|Druckvorschau)$" >/dev/null 2>&1 ||
  fail "the print preview did not close"
pass "print preview opened with its page (paper $paper, ink $ink) and closed"
xdotool windowactivate --sync "$wid" 2>/dev/null || true
sleep 0.3
xdotool key space
for _ in $(seq 50); do [ -s "$drive_c/protokol.txt" ] && break; sleep 0.2; done
[ -s "$drive_c/protokol.txt" ] || fail "no protocol written: $(tr -d '\r' <"$work/log")"
# Sent after the protocol, off the window's thread: the server has it while the window is open.
if [ -n "$pg" ]; then
  admin="$(cat "$pg/admin") dbname=$database"
  sent=0
  for _ in $(seq 50); do
    sent=$(psql -qtA "$admin" -c "SELECT COUNT(*) FROM grind WHERE roll_id = 'W-4711'")
    [ "$sent" = 0 ] || break
    sleep 0.2
  done
  [ "$sent" = 1 ] || fail "the server holds $sent grinds of W-4711 from the installed program, not 1"
  pass "the installed program's grind is on the server"
fi
sleep 1
rc=0
close_window "$app" "$wid" 120 || rc=$?
[ "$rc" -eq 0 ] || fail "brimtal.exe exit code $rc"
[ -s "$data/brimtal.CFG" ] || fail "no settings in %APPDATA%\\Brimtal"
[ -s "$localdata/brimtal-history.sqlite" ] || fail "no history in %LOCALAPPDATA%\\Brimtal"
[ ! -e "$data/brimtal-history.sqlite" ] || fail "a history in %APPDATA%\\Brimtal"
[ "$(installed_files)" = "$before" ] || fail "Brimtal wrote into Program Files: $(installed_files | tr '\n' ' ')"
mkdir "$work/kept"
cp "$data/brimtal.CFG" "$localdata/brimtal-history.sqlite" "$work/kept/"
pass "protocol written, settings in %APPDATA%, history in %LOCALAPPDATA%, Program Files untouched"

echo "4. A newer build over it keeps the data; an older one is refused."
wine msiexec /i "$(winepath -w "$newer")" /qn || fail "upgrade: msiexec exit code $?"
entry=$(uninstall_entry)
grep -Eq "DisplayVersion +REG_SZ +$(version_of "$newer")$" <<<"$entry" || fail "after the upgrade: $entry"
[ "$(grep -Ec 'DisplayName +REG_SZ +Brimtal$' < <(wine reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall' /s 2>/dev/null | tr -d '\r'))" -eq 1 ] ||
  fail "two Brimtals under Apps after the upgrade"
[ "$(installed_files)" = "$expected" ] || fail "after the upgrade Program Files holds: $(installed_files | tr '\n' ' ')"
cmp "$work/kept/brimtal.CFG" "$data/brimtal.CFG" || fail "the settings changed by the upgrade"
cmp "$work/kept/brimtal-history.sqlite" "$localdata/brimtal-history.sqlite" || fail "the history changed by the upgrade"
pass "upgraded in place; settings and history unchanged"
rc=0
wine msiexec /i "$(winepath -w "$msi")" /qn || rc=$?
[ "$rc" -ne 0 ] || fail "the older package installed over the newer one"
grep -Eq "DisplayVersion +REG_SZ +$(version_of "$newer")$" <<<"$(uninstall_entry)" || fail "the downgrade changed the install"
msiinfo export "$msi" LaunchCondition | grep -q "A newer version of Brimtal is already installed" ||
  fail "the refusal has no message"
pass "downgrade refused (exit code $rc), with its message"

echo "5. A silent uninstall removes the program and leaves the user's data."
wine msiexec /x "$(winepath -w "$newer")" /qn || fail "msiexec /x exit code $?"
[ ! -e "$program" ] || fail "Program Files\\Brimtal is still there: $(installed_files | tr '\n' ' ')"
! shortcut_exists || fail "the Start-menu shortcut is still there"
[ -z "$(uninstall_entry)" ] || fail "still under Apps"
cmp "$work/kept/brimtal.CFG" "$data/brimtal.CFG" || fail "the settings changed by the uninstall"
cmp "$work/kept/brimtal-history.sqlite" "$localdata/brimtal-history.sqlite" || fail "the history changed by the uninstall"
pass "uninstalled; %APPDATA%\\Brimtal and %LOCALAPPDATA%\\Brimtal kept"

echo "6. A copy of the install without brimtal-print.dll: Print says which library is missing"
echo "   and why, in the window's language; the protocol is still written."
rm "$copy/brimtal-print.dll"
(cd "$drive_c" && wine 'C:\Brimtal-copy\brimtal.exe' >"$work/copy.log" 2>&1) &
app=$!
wid=$(main_window) || true
[ -n "$wid" ] || fail "the copy without its printing library shows no window: $(tr -d '\r' <"$work/copy.log")"
xdotool windowactivate --sync "$wid" 2>/dev/null || true
sleep 0.5
for v in 0,1 10 0,05 45; do xdotool type --delay 30 "$v"; xdotool key Return; done
xdotool key ctrl+a
xdotool type --delay 30 'C:\kopie.txt'
xdotool key Return Tab              # path -> Folder -> Calculate
xdotool key ctrl+p
box=""
for _ in $(seq 100); do
  box=$(xdotool search --onlyvisible --name "^Brimtal$" 2>/dev/null | head -n 1 || true)
  [ -n "$box" ] && break
  sleep 0.2
done
[ -n "$box" ] || fail "no message for the missing library: $(tr -d '\r' <"$work/copy.log")"
# The settings kept from step 3 are Czech: the message is too, and names the file.
grep -q 'Brimtal: Tisk není k dispozici: jeho knihovnu nelze načíst (brimtal-print.dll: ' \
  <(tr -d '\r' <"$work/copy.log") || fail "the message: $(tr -d '\r' <"$work/copy.log")"
if [ -n "${BRIMTAL_SCREENSHOTS:-}" ]; then
  import -window root "$BRIMTAL_SCREENSHOTS/wine-missing-library.png"
fi
xdotool windowactivate --sync "$box" 2>/dev/null || true
xdotool key Return
sleep 0.5
xdotool windowactivate --sync "$wid" 2>/dev/null || true
xdotool key space
for _ in $(seq 50); do [ -s "$drive_c/kopie.txt" ] && break; sleep 0.2; done
[ -s "$drive_c/kopie.txt" ] || fail "no protocol from the copy: $(tr -d '\r' <"$work/copy.log")"
rc=0
close_window "$app" "$wid" 120 || rc=$?
[ "$rc" -eq 0 ] || fail "the copy's exit code $rc"
pass "the missing printing library named in Czech, the protocol written, a quiet close"
echo "$passed passed, 0 failed"
