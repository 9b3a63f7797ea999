#!/bin/sh
# The layering check passes on a tree that keeps the order and names the
# offending file when a folder reaches up to a later one.
check=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/engine/terms" "$tmp/engine/text" "$tmp/engine/model"
cat > "$tmp/engine/CMakeLists.txt" <<'CM'
set(engine_folders
  terms text model)
CM
printf '#include "terms/term.h"\n' > "$tmp/engine/text/reader.cpp"
printf '#include "text/reader.h"\n#include "terms/term.h"\n' > "$tmp/engine/model/store.cpp"
printf '#pragma once\n' > "$tmp/engine/terms/term.h"
sh "$check" "$tmp" || { echo "FAIL: a well-layered tree was refused"; exit 1; }
printf '#include "model/store.h"\n' > "$tmp/engine/terms/atom.cpp"
out=$(sh "$check" "$tmp") && { echo "FAIL: terms including model passed"; exit 1; }
echo "$out" | grep -q 'engine/terms/atom.cpp: includes a header of engine/model' || { echo "FAIL: unexpected report: $out"; exit 1; }
echo "ok"
