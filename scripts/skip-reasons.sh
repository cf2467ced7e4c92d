#!/usr/bin/env bash
# Prints the reason of every test the last ctest run in BUILD_DIR skipped (ctest itself shows it only
# with -V), from the run's log: "skipped: Suite.Test: reason".
# Usage: scripts/skip-reasons.sh BUILD_DIR
set -euo pipefail
log="${1:?usage: scripts/skip-reasons.sh BUILD_DIR}/Testing/Temporary/LastTest.log"
[ -f "$log" ] || exit 0
# GoogleTest writes "<file>:<line>: Skipped", the message lines, then "[  SKIPPED ] Suite.Test (n ms)".
awk '
  / Skipped$/ { inskip = 1; reason = ""; next }
  inskip && /^\[  SKIPPED \] [^ ]+ \(/ { print "skipped: " $4 ": " reason; inskip = 0; next }
  inskip { reason = (reason == "" ? $0 : reason " " $0) }
' "$log"
