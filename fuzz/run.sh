#!/usr/bin/env bash
# Builds the fuzz targets and runs each for a bounded time from its seed corpus. Any finding
# fails the run; libFuzzer leaves the input that found it as crash-* in the current folder.
# Usage: fuzz/run.sh [seconds per target]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}

cmake --workflow --preset fuzz >/dev/null
for corpus in fuzz/corpus/*/; do
    name=$(basename "$corpus")
    work=$(mktemp -d)
    echo "== ${name}_fuzzer: ${seconds} s"
    build/fuzz/bin/"${name}"_fuzzer -max_total_time="$seconds" -max_len=8192 -print_final_stats=1 \
        "$work" "$corpus" 2>&1 | grep -E '^(stat::number_of_executed_units|Done|==[0-9]+==|SUMMARY|property)' 
    rm -rf "$work"
done
