#!/usr/bin/env bash
# Builds the programs, their floor programs and the number-code benchmark, measures each side
# by side and prints one table of ratios against the floors. The instruction counts are
# repeatable, so they are held to their goals: when one is beyond its goal, the run fails after
# the table. Timings vary too much on a shared machine and are only printed.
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
ratio() { python3 -c "print(f'{$1 / $2:.3f}')"; }

beyond_goals=()
# A row of instructions, whose ratio must not exceed `goal`.
add_gated_row() {  # measure ours floor goal
    local measure=$1 ours=$2 floor=$3 goal=$4
    [[ $ours =~ ^[0-9]+$ && $floor =~ ^[0-9]+$ ]] || {
        echo "no instruction count for: $measure" >&2
        exit 1
    }
    local value
    value=$(ratio "$ours" "$floor")
    add_row "$measure" "$ours" "$floor" "$value" "<= $goal"
    python3 -c "import sys; sys.exit($value > $goal)" || beyond_goals+=("$measure: $value > $goal")
}

printf '3\n4\n' >"$work/rechteck"
printf '17\n5\n' >"$work/teilung"
printf '3\n8\n' >"$work/wechsel"
for program in rechteck teilung wechsel; do
    add_gated_row "instructions, $program dialogue" \
        "$(instructions "$work/$program" "$bin/$program")" \
        "$(instructions "$work/$program" "$bin/dialogue_floor" "$program")" 1.25
done

# The white-space skip passes words of eight spaces, so it takes fewer instructions than the
# floor, which looks at every byte once; a skip that looks at every byte takes about twice as
# many. At most as many as the floor is the goal.
{ head -c 10000000 /dev/zero | tr '\0' ' '; printf '3\n8\n'; } >"$work/spaces_10mb"
add_gated_row "instructions, 10 MB of white space" \
    "$(instructions "$work/spaces_10mb" "$bin/wechsel")" \
    "$(instructions "$work/spaces_10mb" "$bin/read_floor")" 1.0

{ head -c 100000000 /dev/zero | tr '\0' ' '; printf '3\n8\n'; } >"$work/spaces"
{
    read -r ours_wall ours_cpu ours_kib
    read -r floor_wall floor_cpu floor_kib
} < <(side_by_side "$work/spaces" "$bin/wechsel" "$bin/read_floor")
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

if ((${#beyond_goals[@]})); then
    printf 'beyond its goal: %s\n' "${beyond_goals[@]}" >&2
    exit 1
fi
