#!/usr/bin/env bash
# The Ruby Crown machine in a real window on a fresh Xvfb display: a click on the spin button
# costs the bet once the reels have stopped, and holding Space past the hold time starts
# auto-spin, whose spins go on after the key is let go. The balance is read from the save file.
set -euo pipefail
slots="$1"
save_tool="$2"
source "$(dirname "$0")/window.sh"

# Played where no consent form is asked for, so it covers nothing this test clicks.
sandbox '{"consent": {"region": "Other"}}'
prepare_player CrownSlots
start_game --scene CrownSlots
await "[RCReels] The reels are ready" 120
wait_for 30 coins_not "" || fail "no balance in the save file"
before="$(coins)"

# The lowest bet is the machine's minimum bet, read from its table.
table="$(dirname "$0")/../../content/machines/CrownSlots.json"
bet="$(sed -n 's/^ *"minBet": *\([0-9]*\).*/\1/p' "$table")"
[ -n "$bet" ] || fail "no minBet in $table"
expected="$(awk -v b="$before" -v bet="$bet" 'BEGIN { print b - bet }')"
# The spin button's centre in the 1080 x 1920 layout is (790, 1710) from the top left.
# A win is paid only once its lines have been shown, well after the bet is taken and saved.
mark_log
click 790 1710
wait_for 60 coins_are "$expected" || fail "the balance went from $before to $(coins), not to $expected"
echo "a click on spin took the bet: $before -> $expected"

# A spin that won big is greeted full-screen and waits for taps (auto-spin too): a tap skips to
# the total, the next closes it (on the reels taps do nothing else).
count() { tail -n "+$((log_mark + 1))" "$out" | grep -cF -- "$1" || true; }
greeted() { echo $(($(count "[RCWinCelebration] BIG WIN!") + $(count "[RCWinCelebration] MEGA WIN!") + $(count "[RCWinCelebration] EPIC WIN!"))); }
close_celebrations() {
    while [ "$(greeted)" -gt "$(count "[RCWinCelebration] Closed")" ]; do
        click 540 700
        sleep 0.5
        alive
    done
}
# spins_end N: waits (up to 2 minutes) for N spins since the mark to end, closing what greets them.
spins_end() {
    local deadline=$((SECONDS + 120 * wait_scale))
    while [ "$(count "[RCReels] The spin ended")" -lt "$1" ]; do
        close_celebrations
        alive
        [ "$SECONDS" -lt "$deadline" ] || fail "$(count "[RCReels] The spin ended") of $1 spins ended in 120 s"
        sleep 0.1
    done
    close_celebrations
}
spins_end 1

# Hold Space past the hold time (1.1 s), then let go: auto-spin keeps spinning. One press makes
# one spin, so two spins ended after the release of the key are auto-spin's.
xdotool windowfocus --sync "$window" 2>/dev/null || true
xset r off 2>/dev/null || true
mark_log
xdotool keydown space
sleep 1.6 # how long the key is held, not a wait for the game
xdotool keyup space
spins_end 2
echo "auto-spin repeated: two spins ended after one hold of Space"
stop_game
