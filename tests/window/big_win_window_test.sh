#!/usr/bin/env bash
# A big win's celebration in a real window on a fresh Xvfb display: the full-screen moment
# counts its amount up, a click skips to the total, the next click closes it and the spin
# button takes clicks again; the moment pays nothing (the bank in the save is unchanged). The
# game runs in debug mode, where W greets a win of 12 bets as a spin's Big win would (waiting
# for one to land would take minutes).
set -euo pipefail
slots="$1"
save_tool="$2"
source "$(dirname "$0")/window.sh"

sandbox '{"consent": {"region": "Other"}}'
prepare_player LuckyFarm
before="$(coins)"
start_game --debug --scene LuckyFarm
await "[RCReels] The reels are ready" 120

# W acts only while the spin button can be reached, so it is pressed until it does.
press_w_until() { key w; wait_for 2 logged "$1"; }
wait_for 30 press_w_until "[RCWinCelebration] BIG WIN!" || fail "W greeted no win"
mark_log
click 540 1300
await "[RCWinCelebration] A tap skipped to the total" 30
logged "[RCWinCelebration] Closed" && fail "the first click closed the moment instead of skipping to the total"
mark_log
click 540 1300
await "[RCWinCelebration] Closed" 30
echo "a big win counted up, a click skipped to the total and the next closed it"

# The spin button is uncovered again: W greets another win.
mark_log
wait_for 30 press_w_until "[RCWinCelebration] BIG WIN!" || fail "W greeted no second win once the moment had closed"
stop_game
after="$(coins)"
[ "$before" = "$after" ] || fail "the celebration changed the bank: $before -> $after"
echo "the bank is unchanged: $after"
