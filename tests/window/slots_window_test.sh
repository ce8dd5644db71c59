#!/usr/bin/env bash
# The game itself in a real window on a fresh Xvfb display: it opens its window with the
# product name as title, runs a few frames, saves the last one as a PNG and exits cleanly.
# Xvfb has no direct rendering, so OpenGL could only rasterise on the CPU: the window must be
# drawn and presented without it (no Mesa loaded, none of its threads).
set -euo pipefail
slots="$1"
source "$(dirname "$0")/window.sh"

# About two seconds of frames in real time; the process is looked at once the lobby is loaded,
# which is frames after the window was first presented.
"$slots" --log --frames 120 --data-dir "$data" --screenshot "$work/shot.png" >"$out" 2>&1 &
slots_pid=$!
cleanup_pids="$slots_pid $cleanup_pids"
wait_for 120 window_shown || fail "no window within 120 s"
title="$(xdotool getwindowname "$window")"
# The lobby comes frames after the first one presented; on a slow machine the run may be over
# by then, and there is no process left to look at.
lobby_or_end() { logged "[Scenes] GameLobby is loaded" || ! kill -0 "$slots_pid" 2>/dev/null; }
pid="$slots_pid"
slots_pid="" # its end is no failure here
wait_for 120 lobby_or_end || fail "the lobby did not load within 120 s"
slots_pid="$pid"
gl_threads="$(cat /proc/"$slots_pid"/task/*/comm 2>/dev/null | grep -c llvmpipe || true)"
gl_libraries="$(grep -cE 'libGLX|_dri\.so|libLLVM' /proc/"$slots_pid"/maps 2>/dev/null || true)"
status=0
wait "$slots_pid" || status=$?
slots_pid=""
cat "$out"
[ "$status" -eq 0 ] || { echo "FAIL: slots ended with $status"; exit 1; }
[ "$title" = "Slots" ] || { echo "FAIL: no window titled Slots (found '$title')"; exit 1; }
[ "$(head -c 8 "$work/shot.png" | od -An -tx1 | tr -d ' \n')" = "89504e470d0a1a0a" ] \
    || { echo "FAIL: the screenshot is not a PNG file"; exit 1; }
[ "${gl_threads:-0}" -eq 0 ] && [ "${gl_libraries:-0}" -eq 0 ] \
    || { echo "FAIL: the window drew through OpenGL ($gl_threads llvmpipe threads, $gl_libraries Mesa mappings)"; exit 1; }
echo "slots ran in a window titled $title and saved its last frame"
