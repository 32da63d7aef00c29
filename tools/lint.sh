#!/usr/bin/env bash
# Checks formatting of every C++ source file, runs clang-tidy over every source of the programs,
# the shared code and the fuzz targets, a file per core at a time, and shellcheck over every shell
# script.
# Needs a configured dev build for the compile commands: cmake --preset dev
set -euo pipefail
cd "$(dirname "$0")/.."

mapfile -t sources < <(git ls-files '*.cpp' '*.hpp')
clang-format --dry-run --Werror "${sources[@]}"

# A pathspec's * also matches across folders: common/*.cpp takes in every layer. The io layer's
# Windows and WebAssembly files build only in their own presets, whose compile commands these
# are not.
source tools/programs.sh
mapfile -t checked < <(git ls-files 'common/*.cpp' "${programs[@]/%//*.cpp}" 'fuzz/*.cpp' \
    ':!common/io/windows_io.cpp' ':!common/io/*_wasi.cpp')
# clang-tidy runs every compile command of a file: those built twice (the arithmetic's optimised
# copy for the tests) are checked once, with the first.
database=$(mktemp -d)
trap 'rm -rf "$database"' EXIT
python3 - build/dev/compile_commands.json "$database/compile_commands.json" <<'EOF'
import json
import sys
first = {}
with open(sys.argv[1], encoding="utf-8") as commands:
    for command in json.load(commands):
        first.setdefault(command["file"], command)
with open(sys.argv[2], "w", encoding="utf-8") as commands:
    json.dump(list(first.values()), commands)
EOF
printf '%s\0' "${checked[@]}" | xargs -0 -n 1 -P "$(nproc)" clang-tidy --quiet -p "$database"
# Every shell script: those named .sh and those whose first line names bash or sh.
mapfile -t scripts < <(git ls-files | while read -r file; do
    [[ $file == *.sh ]] || head -n 1 "$file" | grep -qE '^#!.*\b(ba)?sh$' && echo "$file"
done)
shellcheck --external-sources --source-path=SCRIPTDIR "${scripts[@]}"
echo "lint: formatting, clang-tidy and shellcheck clean (${#scripts[@]} shell scripts)"
