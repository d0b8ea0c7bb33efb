#!/usr/bin/env bash
# The layering check fails on what the layers forbid, and names the file: an include that
# runs up, one across from the session to an adapter, and Qt in a library without it; a
# tree that keeps the layers passes.
set -euo pipefail
check=${1:?usage: layering_check_test.sh CHECK-SOURCES}
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree"/{platform,geometry,session,history_sqlite,app}
echo '#include "platform/files.h"' >"$tree/geometry/kept.cpp"
echo '#include "geometry/kept.h"' >"$tree/session/kept.cpp"
echo '#include "session/session.h"' >"$tree/app/kept.cpp"
bash "$check" layering "$tree" >/dev/null || { echo "a tree that keeps the layers failed"; exit 1; }
for fault in 'geometry/up.cpp|#include "session/session.h"' \
  'session/across.cpp|#include "history_sqlite/sqlite_history.h"' \
  'history_sqlite/across.cpp|#include "session/session.h"' \
  'platform/up.h|#include "geometry/crown.h"' \
  'geometry/qt.cpp|#include <QString>'; do
  file=${fault%%|*}
  echo "${fault#*|}" >"$tree/$file"
  if out=$(bash "$check" layering "$tree"); then
    echo "not caught: $file: ${fault#*|}"
    exit 1
  fi
  grep -q "$file" <<<"$out" || { echo "caught but not named: $file"; exit 1; }
  rm "$tree/$file"
done
echo "layering check: every fault caught"
