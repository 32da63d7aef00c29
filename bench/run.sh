#!/usr/bin/env bash
# Builds the programs, their floor programs and the number-code benchmark, measures each side
# by side and prints one table of ratios against the floors.
# Usage: bench/run.sh [runs]   (runs per timing, median taken, default 7; the number code gets
# five times as many shorter repetitions)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-7}

tools/install_missing.sh cmake ninja-build g++ libbenchmark-dev valgrind python3

cmake --preset bench >/dev/null
cmake --build --preset bench >/dev/null
bin=build/bench/bin
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

instructions() {  # instructions from exec to exit of a command, its input from a file
    local input=$1
    shift
    valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" <"$input" 2>&1 >/dev/null |
        sed -n 's/.*Collected : \([0-9]*\).*/\1/p'
}

side_by_side() {  # median wall s, CPU s and peak KiB of two commands, run in turn $runs times
    local input=$1 ours=$2 floor=$3
    for ((i = 0; i < runs; i++)); do
        echo "ours $("$bin/measure" "$input" "$ours")"
        echo "floor $("$bin/measure" "$input" "$floor")"
    done | python3 -c '
import statistics, sys
rows = {}
for line in sys.stdin:
    side, *values = line.split()
    rows.setdefault(side, []).append([float(value) for value in values])
for side in ("ours", "floor"):
    print(*(statistics.median(column) for column in zip(*rows[side])))'
}

rows=()
add_row() { rows+=("$(printf '%s|%s|%s|%s|%s' "$@")"); }

printf '3\n4\n' >"$work/rechteck"
printf '17\n5\n' >"$work/teilung"
printf '3\n8\n' >"$work/wechsel"
for program in rechteck teilung wechsel; do
    ours=$(instructions "$work/$program" "$bin/$program")
    floor=$(instructions "$work/$program" "$bin/dialogue_floor" "$program")
    add_row "instructions, $program dialogue" "$ours" "$floor" \
        "$(python3 -c "print(f'{$ours / $floor:.3f}')")" "<= 1.25"
done

{ head -c 100000000 /dev/zero | tr '\0' ' '; printf '3\n8\n'; } >"$work/spaces"
{
    read -r ours_wall ours_cpu ours_kib
    read -r floor_wall floor_cpu floor_kib
} < <(side_by_side "$work/spaces" "$bin/wechsel" "$bin/read_floor")
ratio() { python3 -c "print(f'{$1 / $2:.3f}')"; }
add_row "wall s, 100 MB of white space" "$ours_wall" "$floor_wall" "$(ratio "$ours_wall" "$floor_wall")" "<= 1.2"
add_row "CPU s, 100 MB of white space" "$ours_cpu" "$floor_cpu" "$(ratio "$ours_cpu" "$floor_cpu")" "<= 1.2"
add_row "peak KiB, 100 MB of white space" "${ours_kib%.*}" "${floor_kib%.*}" \
    "$(python3 -c "print(f'{int($ours_kib - $floor_kib):+d} KiB')")" "<= +1024 KiB"

# Many short repetitions in random order, so that a slow spell of the machine falls on both sides.
"$bin/number_code_benchmark" --benchmark_repetitions=$((runs * 5)) --benchmark_min_time=0.05 \
    --benchmark_report_aggregates_only=true \
    --benchmark_enable_random_interleaving=true \
    --benchmark_format=json >"$work/numbers.json" 2>/dev/null
while IFS='|' read -r name ours floor; do
    add_row "ns per pass, $name" "$ours" "$floor" "$(ratio "$ours" "$floor")" "<= 1.0"
done < <(python3 - "$work/numbers.json" <<'PY'
import json, sys
medians = {b["run_name"]: b["real_time"] for b in json.load(open(sys.argv[1]))["benchmarks"]
           if b.get("aggregate_name") == "median"}
for name, ours, theirs in [("whole-number reading vs strtol", "WholeNumberReading_Ours", "WholeNumberReading_Strtol"),
                           ("decimal reading vs strtof", "DecimalNumberReading_Ours", "DecimalNumberReading_Strtof"),
                           ("decimal writing vs snprintf %g", "DecimalNumberWriting_Ours", "DecimalNumberWriting_Snprintf")]:
    print(f"{name}|{medians[ours]:.0f}|{medians[theirs]:.0f}")
PY
)

printf '| %s | %s | %s | %s | %s |\n' "measure" "ours" "floor" "ratio" "goal"
printf '|---|---|---|---|---|\n'
for row in "${rows[@]}"; do
    IFS='|' read -r a b c d e <<<"$row"
    printf '| %s | %s | %s | %s | %s |\n' "$a" "$b" "$c" "$d" "$e"
done
