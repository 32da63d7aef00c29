#!/usr/bin/env bash
# The batch launcher for dynamically linked Linux programs under an emulator
# (compare_architectures.py --batch): one start of the emulator for each program of the list, with
# tests/compare/forking_batch.cpp, built for the programs' architecture, preloaded to run that
# program's lines each in a child process of its own. A start still running after two minutes
# is ended, with its children.
# Usage: tests/compare/emulated_batch.sh FORKING_BATCH_LIBRARY EMULATOR [OPTION...] --batch LIST
set -euo pipefail
if (($# < 4)) || [[ ${*: -2:1} != --batch ]]; then
    echo "usage: $0 FORKING_BATCH_LIBRARY EMULATOR [OPTION...] --batch LIST" >&2
    exit 2
fi
library=$(realpath "$1")
emulator=("${@:2:$#-3}")
list=$(realpath "${*: -1}")
status=0
while read -r program; do
    lines=$list.$(basename "$program")
    awk -F '\t' -v program="$program" '$1 == program' "$list" >"$lines"
    timeout 120 "${emulator[@]}" -E "LD_PRELOAD=$library" -E "BATCH_LIST=$lines" "$program" \
        </dev/null || status=1
done < <(cut -f 1 "$list" | sort -u)
exit "$status"
