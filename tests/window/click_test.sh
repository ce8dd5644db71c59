#!/usr/bin/env bash
# Clicks a button in the real SDL window: runs the click probe on a fresh Xvfb display, finds
# its window with xdotool, clicks once beside the button and once on it, and checks that the UI
# saw both clicks where they were.
set -euo pipefail
probe="$1"
source "$(dirname "$0")/xvfb.sh"

"$probe" >"$work/out" 2>&1 &
probe_pid=$!
cleanup_pids="$probe_pid $cleanup_pids"
for _ in $(seq 200); do
    grep -q '^ready' "$work/out" && break
    kill -0 "$probe_pid" 2>/dev/null || break
    sleep 0.05
done
grep -q '^ready' "$work/out" || { echo "FAIL: the probe did not start:"; cat "$work/out"; exit 1; }

window="$(timeout 10 xdotool search --sync --onlyvisible --pid "$probe_pid" | head -n1)"
[ -n "$window" ] || { echo "FAIL: no window of the probe"; exit 1; }
echo "window $window: $(xdotool getwindowname "$window")"

# Beside the button, then on it; press and release a few frames apart.
xdotool mousemove --window "$window" 60 900 mousedown 1 sleep 0.1 mouseup 1 sleep 0.1
xdotool mousemove --window "$window" 270 480 mousedown 1 sleep 0.1 mouseup 1

status=0
wait "$probe_pid" || status=$?
cat "$work/out"
[ "$status" -eq 0 ] || { echo "FAIL: the probe ended with $status"; exit 1; }
grep -q '^missed at 60\.5, 59\.5' "$work/out" || { echo "FAIL: the click beside the button went astray"; exit 1; }
grep -q '^clicked at 270\.5, 479\.5' "$work/out" || { echo "FAIL: the click did not land on the button"; exit 1; }
echo "the click reached the button"
