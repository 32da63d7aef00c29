#!/usr/bin/env bash
# Checks formatting of every source file and runs clang-tidy over the programs and shared code.
# Needs a configured dev build for the compile commands: cmake --preset dev
set -euo pipefail
cd "$(dirname "$0")/.."

mapfile -t sources < <(git ls-files '*.cpp' '*.hpp')
clang-format --dry-run --Werror "${sources[@]}"

# The Windows io builds only in the windows preset, whose compile commands are another target's.
mapfile -t checked < <(git ls-files 'common/*.cpp' '*/main.cpp' ':!common/io/windows_io.cpp')
clang-tidy --quiet -p build/dev "${checked[@]}"
echo "lint: formatting and clang-tidy clean"
