#!/usr/bin/env bash
# The batch launcher for Windows programs under Wine (compare_architectures.py --batch): builds
# tests/compare/windows_batch.cpp with MinGW-w64 beside the Wine prefix, once for each version of
# its source, and runs it on the list in one Wine start.
# Usage: tests/compare/wine_batch.sh --batch LIST
set -euo pipefail
[[ $# == 2 && $1 == --batch ]] || { echo "usage: $0 --batch LIST" >&2; exit 2; }
project=$(cd "$(dirname "$0")/../.." && pwd)
export WINEPREFIX=${WINEPREFIX:-$project/build/windows/wineprefix}
source=$project/tests/compare/windows_batch.cpp
runner=$(dirname "$WINEPREFIX")/windows_batch-$(sha256sum <"$source" | cut -c1-12).exe
mkdir -p "$(dirname "$runner")"
# shellcheck disable=SC2016 # expanded by the inner shell, from its arguments
flock "$runner.lock" bash -c '[[ -f $2 ]] || {
    x86_64-w64-mingw32-g++ -std=c++20 -O2 -static -o "$2.new" "$1" && mv -f "$2.new" "$2"; }' \
    -- "$source" "$runner"
exec "$project/tools/wine_run.sh" "$runner" "$(realpath "$2")"
