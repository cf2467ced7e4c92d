#!/bin/sh
# Speed of the headless game: runehold-sim plays day 1 to day 200 with a steady tapper on one core and
# reports game seconds per wall second (the summary line that says so). Build the release preset first.
#   scripts/sim-speed.sh [path/to/runehold-sim] [extra runehold-sim flags...]
set -eu
sim=${1:-build/release/app/sim/runehold-sim}
[ $# -gt 0 ] && shift
if [ ! -x "$sim" ]; then
    echo "sim-speed: no simulator at $sim (make release)" >&2
    exit 2
fi
core=${SIM_CORE:-2}
runs=${SIM_RUNS:-3}
i=1
while [ "$i" -le "$runs" ]; do
    taskset -c "$core" "$sim" --until-day 200 --seconds 0 --tap-rate 5 --quiet "$@" | grep "game seconds per wall second"
    i=$((i + 1))
done
