#!/usr/bin/env bash
# Quick stop in a real window on a fresh Xvfb display: a spin left to run lands after its full
# scroll; Space pressed again while the next one turns lands it at once. The bank saved on the
# way out is the start less both bets plus both wins, as the game logged them at each landing
# ("[RCReels] Landed after T s: bet B, win W").
set -euo pipefail
slots="$1"
save_tool="$2"
source "$(dirname "$0")/window.sh"

# Field $1 (1 seconds, 2 bet, 3 win) of the last landing logged since the mark.
landed() {
    tail -n "+$((log_mark + 1))" "$out" | grep '\[RCReels\] Landed after' | tail -n1 \
        | sed 's/.*Landed after \([0-9.e-]*\) s: bet \([0-9]*\), win \([0-9]*\).*/\1 \2 \3/' | cut -d' ' -f"$1"
}
spin_started() { key space; wait_for 2 logged "[RCReels] Spin started"; }

sandbox '{"consent": {"region": "Other"}}'
prepare_player CrownSlots
before="$(coins)"
start_game --seed 3 --scene CrownSlots
await "[RCReels] The reels are ready" 120

# Space acts only while the spin button can be reached, so it is pressed until a spin starts.
mark_log
wait_for 30 spin_started || fail "Space started no spin"
await "[RCReels] Landed after" 30
full="$(landed 1)" bet1="$(landed 2)" win1="$(landed 3)"
awk -v t="$full" 'BEGIN { exit !(t >= 2) }' || fail "a spin left to run landed after $full s"
echo "a spin left to run landed after $full s"

# Whatever the first spin shows (lines, a banner) leaves Spin live; the next press spins and
# the one after stops it.
mark_log
wait_for 30 spin_started || fail "Space started no second spin"
sleep 0.3
key space
await "[RCReels] Landed after" 30
logged "[RCReels] Quick stop after" || fail "the second press was not a quick stop"
quick="$(landed 1)" bet2="$(landed 2)" win2="$(landed 3)"
awk -v t="$quick" -v f="$full" 'BEGIN { exit !(t < 1.5 && t < f) }' || fail "the quick stop landed after $quick s"
echo "a quick stop by Space landed after $quick s"

# The way out pays the pending win.
stop_game
after="$(coins)"
expected="$(awk -v b="$before" -v b1="$bet1" -v w1="$win1" -v b2="$bet2" -v w2="$win2" \
    'BEGIN { printf "%d", b - b1 - b2 + w1 + w2 }')"
[ "$(printf '%.0f' "$after")" = "$expected" ] || fail "the bank is $after after $before and the two spins; expected $expected"
echo "the bank is right: $before - $bet1 - $bet2 + $win1 + $win2 = $after"
