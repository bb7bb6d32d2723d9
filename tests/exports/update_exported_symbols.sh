#!/bin/sh
# Rewrites tests/exports/exported_symbols.txt from the device build's library,
# whose names are spelled as the list spells them:
#   tests/exports/update_exported_symbols.sh [device-build-dir]
# (default build/device; configure it with cmake --preset device first).
# Review the diff: every added line is a new export.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../../build/device}
exec cmake --build "$build" --target update-exported-symbols
