#!/usr/bin/env bash
# Checks formatting of every source file and runs clang-tidy over every source of the programs,
# the shared code and the fuzz targets, a file per core at a time.
# Needs a configured dev build for the compile commands: cmake --preset dev
set -euo pipefail
cd "$(dirname "$0")/.."

mapfile -t sources < <(git ls-files '*.cpp' '*.hpp')
clang-format --dry-run --Werror "${sources[@]}"

# A pathspec's * also matches across folders: common/*.cpp takes in every layer. The io layer's
# Windows and WebAssembly files build only in their own presets, whose compile commands these
# are not.
mapfile -t checked < <(git ls-files 'common/*.cpp' 'rechteck/*.cpp' 'teilung/*.cpp' \
    'wechsel/*.cpp' 'fuzz/*.cpp' ':!common/io/windows_io.cpp' ':!common/io/*_wasi.cpp')
printf '%s\0' "${checked[@]}" | xargs -0 -n 1 -P "$(nproc)" clang-tidy --quiet -p build/dev
echo "lint: formatting and clang-tidy clean"
