#!/bin/sh
# Rewrites tests/exports/exported_symbols.txt from a built libQuorvantis.so:
#   tests/exports/update_exported_symbols.sh [build-dir | library]
# (default build/default). Review the diff: every added line is a new export.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
target=${1:-$here/../../build/default}
if [ -d "$target" ]; then
  target=$target/lib/libQuorvantis.so
fi
exec cmake -DMODE=update -DLIBRARY="$target" -DLIST="$here/exported_symbols.txt" \
  -DNM="${NM:-nm}" -DREADELF="${READELF:-readelf}" -P "$here/exported_symbols.cmake"
