#!/usr/bin/env bash
# The game in a window, under a virtual X server: a fixed seed and a fresh data folder; the intro is
# tapped away at the screen's middle, the battle map is tapped, then the tower menu is opened by its button. Each step writes a screenshot and fails when
# the window does not come up, the frame is (almost) one colour, or a picture is missing.
# Usage: window-test.sh RUNEHOLD OUT_DIR STRICT  (STRICT 0: missing pictures are reported, not failed)
set -u
prog="${1:?usage: window-test.sh RUNEHOLD OUT_DIR STRICT}"
out="${2:?}"
strict="${3:-1}"
if ! command -v xvfb-run >/dev/null; then
  echo "window-test.sh: Skipped"
  echo "xvfb-run is not installed (scripts/install-deps.sh native installs xvfb)"
  echo "[  SKIPPED ] window.screenshot (0 ms)"
  exit 77
fi
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
mkdir -p "$out"
export SDL_AUDIODRIVER=dummy
# In the sanitizer build the X, GL and D-Bus libraries the window loads keep allocations to the end
# (some from drivers already unloaded, so no suppression can name them); the renderer's own leaks are
# checked by the renderer tests, which draw without a window.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
failed=0

# One run of the program: NAME then its arguments; its output goes to $out/NAME.log.
run() {
  local name="$1"; shift
  xvfb-run -a -s "-screen 0 1280x1024x24" "$prog" --seed 17 --data-dir "$data" --skip-intro \
    --window 540x960 --screenshot "$out/$name.png" "$@" >"$out/$name.log" 2>&1
  local status=$?
  cat "$out/$name.log" | grep -v '^\[warning\] renderer: no picture' 
  if [ $status -ne 0 ]; then echo "FAIL $name: runehold exited with $status"; failed=1; return; fi
  if [ ! -s "$out/$name.png" ]; then echo "FAIL $name: no screenshot"; failed=1; return; fi
  local line share colours missing
  line="$(grep -m1 '^screenshot ' "$out/$name.log")"
  share="$(sed -n 's/.*the most common covers \([0-9.]*\)%.*/\1/p' <<<"$line")"
  colours="$(sed -n 's/.*, \([0-9]*\) colours,.*/\1/p' <<<"$line")"
  if [ -z "$share" ] || awk -v s="$share" -v c="$colours" 'BEGIN { exit !(s >= 98.0 || c < 4) }'; then
    echo "FAIL $name: the frame draws (almost) nothing: $line"; failed=1
  fi
  missing="$(sed -n 's/^missing pictures: \([0-9]*\).*/\1/p' "$out/$name.log" | head -1)"
  if [ "${missing:-0}" != 0 ]; then
    if [ "$strict" = 1 ]; then echo "FAIL $name: $(grep -m1 '^missing pictures' "$out/$name.log")"; failed=1
    else echo "NOTE $name: the art is not in yet: $(grep -m1 '^missing pictures' "$out/$name.log")"; fi
  fi
}

# The battle: taps on the map while it runs.
run battle --frames 420 --tap 540,1600@300 --tap 700,1500@320 --tap 300,1650@340 --tap 540,1600@360
grep -q 'tap on the intro' "$out/battle.log" || { echo "FAIL battle: the intro was never tapped"; failed=1; }
grep -q '^first battle frame' "$out/battle.log" || { echo "FAIL battle: the battle never started (the tap at the intro's middle did not close it?)"; failed=1; }
# The tower menu, opened by its button on the same save.
run tower-menu --frames 400 --press UIManager/MenuButtons/Tower@330
grep -q 'press UIManager/MenuButtons/Tower: pressed' "$out/tower-menu.log" || { echo "FAIL tower-menu: the button was not pressed"; failed=1; }
grep -q '^top window: TowerMenu' "$out/tower-menu.log" || { echo "FAIL tower-menu: the tower menu is not open"; failed=1; }
[ $failed = 0 ] && echo "window test passed; screenshots in $out"
exit $failed
