#!/usr/bin/env bash
# Clicks a button in the real SDL window: runs the click probe on a fresh Xvfb display, finds
# its window with xdotool, clicks once beside the button and once on it, and checks that the UI
# saw both clicks where they were.
set -euo pipefail
probe="$1"
source "$(dirname "$0")/window.sh"

"$probe" >"$out" 2>&1 &
slots_pid=$!
cleanup_pids="$slots_pid $cleanup_pids"
await "ready" 120
wait_for 60 window_shown || fail "no window of the probe"
echo "window $window: $(xdotool getwindowname "$window")"

# Beside the button, then on it; press and release a few frames apart.
xdotool mousemove --window "$window" 60 900 mousedown 1 sleep 0.1 mouseup 1 sleep 0.1
xdotool mousemove --window "$window" 270 480 mousedown 1 sleep 0.1 mouseup 1

status=0
wait "$slots_pid" || status=$?
slots_pid=""
cat "$out"
[ "$status" -eq 0 ] || { echo "FAIL: the probe ended with $status"; exit 1; }
grep -q '^missed at 60\.5, 59\.5' "$out" || { echo "FAIL: the click beside the button went astray"; exit 1; }
grep -q '^clicked at 270\.5, 479\.5' "$out" || { echo "FAIL: the click did not land on the button"; exit 1; }
echo "the click reached the button"
