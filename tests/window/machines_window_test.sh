#!/usr/bin/env bash
# The Lucky Farm and Zombieland bonuses in a real window on a fresh Xvfb display, played by
# clicking: one turn of the mill, and one grave opened. The game runs in debug mode, where B
# opens a machine's bonus as three scatters would (waiting for the scatters to land would take
# minutes), and where the bonuses write what each turn and each grave gave to the log.
set -euo pipefail
slots="$1"
save_tool="$2"
source "$(dirname "$0")/xvfb.sh"

fail() { echo "FAIL: $*"; cat "$work/out"; exit 1; }
# Waits up to $2 seconds for the text $1 in the game's output.
await() {
    for _ in $(seq $(($2 * 10))); do
        grep -qF "$1" "$work/out" && return 0
        kill -0 "$slots_pid" 2>/dev/null || fail "slots ended while waiting for \"$1\""
        sleep 0.1
    done
    fail "no \"$1\" in $2 s"
}
# A click at (x, y) of the 1080 x 1920 layout, from the top left.
click() { xdotool mousemove --window "$window" $((WIDTH * $1 / 1080)) $((HEIGHT * $2 / 1920)) click 1; }

# Starts the machine $1 in its window, its art drawn beforehand by a headless run, for a player
# well up the levels so that no level-up alert covers the buttons meanwhile.
open_machine() {
    local data="$work/$1"
    mkdir -p "$data" && printf '{"consent": {"region": "Other"}}\n' >"$data/sandbox.json"
    "$slots" --headless --scene "$1" --frames 2 --data-dir "$data" >"$work/out" 2>&1 || fail "the headless run failed"
    "$save_tool" show "$data/settings.dat" | sed 's/^\( *"level": \)1,/\130,/' | "$save_tool" write "$data/settings.dat" \
        || fail "could not raise the level in the save file"
    "$slots" --debug --scene "$1" --data-dir "$data" >"$work/out" 2>&1 &
    slots_pid=$!
    cleanup_pids="$slots_pid $cleanup_pids"
    window=""
    for _ in $(seq 500); do
        window="$(xdotool search --onlyvisible --pid "$slots_pid" 2>/dev/null | head -n1 || true)"
        [ -n "$window" ] && break
        kill -0 "$slots_pid" 2>/dev/null || fail "slots ended before its window showed"
        sleep 0.05
    done
    [ -n "$window" ] || fail "no window"
    sleep 1.5
    eval "$(xdotool getwindowgeometry --shell "$window")"
    xdotool windowfocus --sync "$window" 2>/dev/null || true
    xdotool key --window "$window" b
    await "[MachineKeys] The bonus opens" 10
    # The start alert drops in; its button sits at (540, 1204) of the layout.
    sleep 1.5
    click 540 1204
    sleep 2
}

close_machine() {
    kill "$slots_pid"
    wait "$slots_pid" || true
}

# Lucky Farm: the mill's spin button is at (540, 1580), below the debug console; a turn lasts 3 s.
open_machine LuckyFarm
click 540 1580
await "[RCLFBonusGame] The mill stopped and pays" 15
echo "one turn of the mill by clicking: it $(grep -F "[RCLFBonusGame]" "$work/out" | head -n1 | sed 's/.*stopped and //')"
close_machine

# Zombieland: the graves stand in three rows; the middle one of the bottom row is at (540, 1615),
# below the debug console that the sandbox's warnings open over the top of the screen.
open_machine Zombieland
click 540 1615
await "[RCZLBonusGame] A grave gives" 10
echo "one grave opened by clicking: it $(grep -F "[RCZLBonusGame]" "$work/out" | head -n1 | sed 's/.*A grave //')"
close_machine
