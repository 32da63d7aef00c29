#!/usr/bin/env bash
# Builds the fuzz targets and runs each for a bounded time from its seed corpus, as many side by
# side as the machine has cores (each target runs on one). Any finding fails the run; libFuzzer
# leaves the input that found it as crash-* in the current folder.
# Usage: fuzz/run.sh [seconds per target]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}

cmake --workflow --preset fuzz >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# fuzz_one NAME runs one target into its own folder; its report goes to NAME.log.
fuzz_one() {
    local name=$1 status=0
    mkdir "$work/$name"
    build/fuzz/bin/"${name}"_fuzzer -max_total_time="$seconds" -max_len=8192 \
        -print_final_stats=1 "$work/$name" "fuzz/corpus/$name" >"$work/$name.log" 2>&1 ||
        status=$?
    echo "$status" >"$work/$name.status"
}

names=()
for corpus in fuzz/corpus/*/; do
    names+=("$(basename "$corpus")")
done
cores=$(nproc)
for name in "${names[@]}"; do
    while (($(jobs -rp | wc -l) >= cores)); do
        wait -n
    done
    fuzz_one "$name" &
done
wait

failed=0
for name in "${names[@]}"; do
    echo "== ${name}_fuzzer: ${seconds} s"
    grep -E '^(stat::number_of_executed_units|Done|==[0-9]+==|SUMMARY|property)' "$work/$name.log" ||
        true
    if (($(cat "$work/$name.status") != 0)); then
        echo "${name}_fuzzer found a fault; its report:"
        tail -n 60 "$work/$name.log"
        failed=1
    fi
done
exit "$failed"
