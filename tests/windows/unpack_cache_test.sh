#!/usr/bin/env bash
# The cross-built Qt and libpq from archives (scripts/windows/unpack-cache and
# unpack-archives), on small archives made here: a sound one is unpacked whole; one cut
# short, one leading out of its folder or one without .complete is refused loudly and
# leaves nothing that looks complete; and the Windows stage then goes on as if there were
# no archive.
# Usage: unpack_cache_test.sh SOURCE_DIR
set -euo pipefail
root=$1
work=$(mktemp -d /tmp/brimtal-unpack-XXXXXX)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pass() { echo "  ok: $*"; }

name=qt-6.4.2-mingw64-0badcafe
# A folder as a build leaves it, .complete first so that a cut-short archive still holds
# it, then enough incompressible bytes to cut into.
make_folder() {  # DIR
  mkdir -p "$1/$name/bin" "$1/$name/lib/cmake"
  echo 6.4.2 >"$1/$name/.complete"
  head -c 150000 /dev/urandom >"$1/$name/bin/Qt6Core.dll"
  echo 'set(x 1)' >"$1/$name/lib/cmake/Qt6Config.cmake"
}
sound() {  # ARCHIVE
  local src="$work/src-sound-$name"
  [ -d "$src" ] || make_folder "$src"
  tar -cJf "$1" -C "$src" "$name/.complete" "$name/bin" "$name/lib"
}

# Each case: a description, how the archive is made in $dir, the exit code expected.
cut_short() { sound "$dir/$name.tar.xz.whole"; head -c 100000 "$dir/$name.tar.xz.whole" >"$dir/$name.tar.xz"; rm "$dir/$name.tar.xz.whole"; }
outside() {
  local src="$work/src-outside"
  make_folder "$src"
  echo evil >"$src/elsewhere"
  tar -cJf "$dir/$name.tar.xz" -C "$src" "$name" elsewhere
}
dot_dot() {
  local src="$work/src-dotdot"
  make_folder "$src"
  echo evil >"$src/evil"
  # -P keeps the ".." that tar would otherwise strip.
  tar -cJPf "$dir/$name.tar.xz" -C "$src" "$name" "$name/../evil"
}
absolute() {
  local src="$work/src-absolute"
  make_folder "$src"
  tar -cJPf "$dir/$name.tar.xz" "$src/$name"
}
link_out() {
  local src="$work/src-link"
  make_folder "$src"
  ln -s /etc "$src/$name/lib/etc"
  tar -cJf "$dir/$name.tar.xz" -C "$src" "$name"
}
unfinished() {
  local src="$work/src-unfinished"
  make_folder "$src"
  rm "$src/$name/.complete"
  tar -cJf "$dir/$name.tar.xz" -C "$src" "$name"
}
another_name() {
  local src="$work/src-another"
  make_folder "$src"
  mv "$src/$name" "$src/qt-6.4.2-mingw64-00000000"
  tar -cJf "$dir/$name.tar.xz" -C "$src" qt-6.4.2-mingw64-00000000
}
not_xz() { echo 'not an archive' >"$dir/$name.tar.xz"; }
sound_case() { sound "$dir/$name.tar.xz"; }
over_leftover() { sound "$dir/$name.tar.xz"; mkdir -p "$cache/$name/bin"; echo half >"$cache/$name/bin/half"; }
none() { :; }

cases=(
  "a sound archive|sound_case|0"
  "a sound archive over a folder an interrupted build left|over_leftover|0"
  "an archive cut short|cut_short|1"
  "a member beside the folder|outside|1"
  "a member leading out with ..|dot_dot|1"
  "members with absolute paths|absolute|1"
  "a link leading out of the folder|link_out|1"
  "no .complete in it|unfinished|1"
  "the folder under another name|another_name|1"
  "not an xz archive|not_xz|1"
  "no archive|none|2"
)
n=0
for entry in "${cases[@]}"; do
  IFS='|' read -r what make expected <<<"$entry"
  n=$((n + 1))
  dir="$work/case$n/archives"
  cache="$work/case$n/cache"
  mkdir -p "$dir" "$cache"
  "$make"
  status=0
  "$root/scripts/windows/unpack-cache" "$dir" "$cache/$name" >"$work/out" 2>&1 || status=$?
  [ "$status" = "$expected" ] || { fail "$what: exit code $status, not $expected: $(cat "$work/out")"; continue; }
  # Nothing is left beside the folder: no scratch folder, no stray member.
  left=$(cd "$cache" && ls -A)
  if [ "$expected" = 0 ]; then
    [ "$left" = "$name" ] || { fail "$what: the cache holds: $left"; continue; }
    cmp -s "$cache/$name/bin/Qt6Core.dll" "$work/src-sound-$name/$name/bin/Qt6Core.dll" ||
      { fail "$what: Qt6Core.dll differs"; continue; }
    [ ! -e "$cache/$name/bin/half" ] || { fail "$what: the interrupted build's file is still there"; continue; }
    [ -f "$cache/$name/.complete" ] || { fail "$what: no .complete"; continue; }
  else
    [ -z "$left" ] || { fail "$what: the cache holds: $left"; continue; }
    [ ! -e "$dir/../elsewhere" ] && [ ! -e "$dir/../evil" ] && [ ! -e "$cache/../evil" ] ||
      { fail "$what: a member was written outside"; continue; }
  fi
  if [ "$expected" = 1 ]; then
    grep -q "REFUSED $dir/$name.tar.xz" "$work/out" || { fail "$what: not refused loudly: $(cat "$work/out")"; continue; }
  fi
  pass "$what: exit code $expected"
done

# The Windows stage with a cut-short Qt archive: refused, and CI goes on as with none,
# saying that it skips. An OpenSSL or libpq archive of other options is passed over; one
# of these options is unpacked.
stage="$work/stage"
mkdir -p "$stage/archives" "$stage/cache"
export BRIMTAL_CACHE="$stage/cache" BRIMTAL_WINDOWS_ARCHIVES="$stage/archives"
qt=$("$root/scripts/windows/qt-cache")
libpq=$("$root/scripts/windows/libpq-cache" 15.18)
name=$(basename "$qt")
dir="$stage/archives"
cut_short
src="$work/src-libpq"
mkdir -p "$src/$(basename "$libpq")" "$src/libpq-15.99-mingw64-00000000"
echo 15.18 >"$src/$(basename "$libpq")/.complete"
echo 15.99 >"$src/libpq-15.99-mingw64-00000000/.complete"
tar -cJf "$dir/$(basename "$libpq").tar.xz" -C "$src" "$(basename "$libpq")"
tar -cJf "$dir/libpq-15.99-mingw64-00000000.tar.xz" -C "$src" libpq-15.99-mingw64-00000000
openssl=$("$root/scripts/windows/openssl-cache" 3.0.22)
mkdir -p "$src/$(basename "$openssl")" "$src/openssl-3.0.99-mingw64-00000000"
echo 3.0.22 >"$src/$(basename "$openssl")/.complete"
echo 3.0.99 >"$src/openssl-3.0.99-mingw64-00000000/.complete"
tar -cJf "$dir/$(basename "$openssl").tar.xz" -C "$src" "$(basename "$openssl")"
tar -cJf "$dir/openssl-3.0.99-mingw64-00000000.tar.xz" -C "$src" openssl-3.0.99-mingw64-00000000
# From a copy of the scripts, so that a stage that wrongly goes on builds nothing here.
mkdir -p "$stage/clone"
cp -r "$root/scripts" "$stage/clone/"
status=0
CI=true bash "$stage/clone/scripts/test-windows" >"$work/out" 2>&1 || status=$?
if [ "$status" != 0 ]; then
  fail "the stage with a cut-short archive: exit code $status: $(cat "$work/out")"
elif ! grep -q "REFUSED $dir/$name.tar.xz" "$work/out" || ! grep -q 'SKIPPED' "$work/out"; then
  fail "the stage with a cut-short archive did not refuse it and skip: $(cat "$work/out")"
elif [ -e "$qt" ]; then
  fail "the stage left $qt after refusing its archive"
elif [ "$("$root/scripts/windows/libpq-cache")" != "$libpq" ]; then
  fail "libpq from the archive of these options: $("$root/scripts/windows/libpq-cache"), not $libpq"
elif [ "$("$root/scripts/windows/openssl-cache")" != "$openssl" ]; then
  fail "OpenSSL from the archive of these options: $("$root/scripts/windows/openssl-cache"), not $openssl"
else
  pass "the stage refuses a cut-short archive and skips as with none; OpenSSL and libpq of its options unpacked"
fi

[ "$failures" -eq 0 ] || { echo "$failures failed"; exit 1; }
echo "$((${#cases[@]} + 1)) passed, 0 failed"
