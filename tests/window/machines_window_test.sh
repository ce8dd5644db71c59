#!/usr/bin/env bash
# The Lucky Farm and Zombieland bonuses in a real window on a fresh Xvfb display, played by
# clicking: one turn of the mill, and one grave opened. The game runs in debug mode, where B
# opens a machine's bonus as three scatters would (waiting for the scatters to land would take
# minutes), and where the bonuses write what each turn and each grave gave to the log.
set -euo pipefail
slots="$1"
save_tool="$2"
source "$(dirname "$0")/window.sh"

# Starts the machine $1 in its window, its art drawn beforehand by a headless run, for a player
# well up the levels; opens its bonus and presses the start alert's button, at (540, 1204) of
# the layout once the alert stands.
open_machine() {
    data="$work/$1"
    sandbox '{"consent": {"region": "Other"}}'
    prepare_player "$1"
    start_game --debug --scene "$1"
    await "[RCReels] The reels are ready" 120
    press_b() { key b; wait_for 2 logged "[MachineKeys] The bonus opens"; }
    wait_for 30 press_b || fail "B opened no bonus"
    await "[RCAlert] " 30
    mark_log
    click 540 1204
}

# Lucky Farm: the mill's spin button is at (540, 1580), below the debug console; a turn lasts
# 3 s. The mill takes the press once the alert has gone, so it is pressed until it turns.
open_machine LuckyFarm
click_until 60 540 1580 logged "[RCLFBonusGame] The mill stopped and pays" || fail "the mill did not turn"
echo "one turn of the mill by clicking: it $(grep -F "[RCLFBonusGame]" "$out" | head -n1 | sed 's/.*stopped and //')"
stop_game

# Zombieland: the graves stand in three rows; the middle one of the bottom row is at (540, 1615),
# below the debug console that the sandbox's warnings open over the top of the screen.
open_machine Zombieland
click_until 60 540 1615 logged "[RCZLBonusGame] A grave gives" || fail "no grave opened"
echo "one grave opened by clicking: it $(grep -F "[RCZLBonusGame]" "$out" | head -n1 | sed 's/.*A grave //')"
stop_game
