#!/usr/bin/env bash
# How the headless game's speed scales with the day: game seconds per wall second of runehold-sim on one
# core, for day 1 to 200 played from a fresh start, and for a stretch of play starting from saves placed
# at later days (the automatic player stalls near day 400, so those days are reached with the save tool:
# the stage, best day, wizard, tower and apprentice levels are set on a data folder, the levels a little
# above the day so the days keep being cleared). Each save runs twice: with the automatic player
# spending (it still buys the active skills' levels one at a time from level 0, which dominates
# the first minutes at high days) and with --no-spend (taps only: the game's own cost at that day).
# Prints one row per case with the median of SIM_RUNS runs.
#
#   scripts/sim-scaling.sh [BUILD_DIR]          (default build/release; needs the programs built)
#   SIM_CORE=4 SIM_RUNS=3 SIM_DAYS="500 1000 2000 5000" SIM_WINDOW=300 SIM_LEAD=60 scripts/sim-scaling.sh
#
# SIM_WINDOW: game seconds played from each save; SIM_LEAD: levels above the day.
set -euo pipefail
build=${1:-build/release}
sim=$build/app/sim/runehold-sim
save=$build/app/save/runehold-save
for p in "$sim" "$save"; do
    if [ ! -x "$p" ]; then
        echo "sim-scaling: no program at $p (build the programs first)" >&2
        exit 2
    fi
done
core=${SIM_CORE:-4}
runs=${SIM_RUNS:-3}
days=${SIM_DAYS:-"500 1000 2000 5000"}
window=${SIM_WINDOW:-300}
lead=${SIM_LEAD:-60}
base=/dev/shm
[ -d "$base" ] && [ -w "$base" ] || base=${TMPDIR:-/tmp}
work=$(mktemp -d "$base/sim-scaling-XXXXXX")
trap 'rm -rf "$work"' EXIT

median() { sort -g | awk '{ v[NR] = $1 } END { if (NR == 0) print "-"; else if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# One run's summary -> "speed playSpeed gameSeconds daysCleared falls endDay frames cpuSpeed"
parse() {
    awk '
        /^summary:/ { day = $3; for (i = 1; i <= NF; i++) { if ($i == "cleared") cleared = $(i + 1);
                      if ($i == "falls") falls = $(i + 1); if ($i == "time" && $(i - 1) == "game") game = $(i + 1);
                      if ($i == "frames") frames = $(i - 1) } }
        /game seconds per wall second/ { for (i = 1; i <= NF; i++) { if ($i == "game" && $(i + 1) == "seconds") speed = $(i - 1);
                      if ($i == "in" && $(i + 1) == "play),") { play = $(i - 1); sub(/^\(/, "", play) }
                      if ($i == "cpu" && $(i + 1) == "time") cpu = $(i + 2) } }
        END { gsub(/,/, "", cleared); gsub(/,/, "", falls); gsub(/,/, "", day); print speed, play, game, cleared, falls, day, frames, (cpu > 0 ? sprintf("%.0f", game / cpu) : "-") }'
}

# Runs the simulator `runs` times with the given arguments (a fresh copy of folder $1 when not "-")
# and prints the row.
row() {
    local label=$1 folder=$2
    shift 2
    local out="$work/runs.txt"
    : >"$out"
    for ((i = 1; i <= runs; i++)); do
        local args=("$@")
        if [ "$folder" != "-" ]; then
            rm -rf "$work/run"
            cp -r "$folder" "$work/run"
            args+=(--data "$work/run")
        fi
        taskset -c "$core" "$sim" "${args[@]}" --tap-rate 5 --seed 1 --quiet | parse >>"$out"
    done
    local speed play game cleared falls day frames cpu
    speed=$(cut -d' ' -f1 "$out" | median)
    play=$(cut -d' ' -f2 "$out" | median)
    cpu=$(cut -d' ' -f8 "$out" | median)
    read -r _ _ game cleared falls day frames <"$out"
    local usf
    usf=$(awk -v g="$game" -v s="$speed" -v f="$frames" 'BEGIN { if (s > 0 && f > 0) printf "%.1f", g / s / f * 1e6; else print "-" }')
    printf '%-24s %10s %10s %10s %10s %8s %6s %8s %10s\n' "$label" "$speed" "$play" "$cpu" "$game" "$cleared" "$falls" "$day" "$usf"
}

printf 'runehold-sim %s, core %s, seed 1, 5 taps/s, median of %s runs\n' "$sim" "$core" "$runs"
printf '%-24s %10s %10s %10s %10s %8s %6s %8s %10s\n' case "game s/s" "in play" "per cpu s" "game s" cleared falls "end day" "us/frame"
row "day 1-200 (play)" - --until-day 200 --seconds 0

for day in $days; do
    folder="$work/save-$day"
    mkdir -p "$folder"
    # A first start writes the save; then it is moved to the day.
    "$sim" --data "$folder" --seconds 1 --quiet >/dev/null
    level=$((day + lead))
    "$save" --data "$folder" set StageNo int "$day"
    "$save" --data "$folder" set MaxStageNo int "$day"
    "$save" --data "$folder" set WizardLevel int "$level"
    "$save" --data "$folder" set TowerLevel int "$level"
    for n in 0 1 2 3; do "$save" --data "$folder" set "ApprenticeLevel$n" int "$level"; done
    row "day $day +${window}s spend" "$folder" --seconds "$window"
    row "day $day +${window}s taps" "$folder" --seconds "$window" --no-spend
done
