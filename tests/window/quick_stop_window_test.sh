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
full="$(landed 1)"
awk -v t="$full" 'BEGIN { exit !(t >= 2) }' || fail "a spin left to run landed after $full s"
echo "a spin left to run landed after $full s"

# Whatever the first spin shows (lines, a banner) leaves Spin live; the next press spins and
# the one after stops it. On a machine too loaded for the second press to come before the reels
# land by themselves, the pair is tried again.
stopped=""
for _ in 1 2 3; do
    mark_log
    wait_for 30 spin_started || fail "Space started no further spin"
    key space
    await "[RCReels] Landed after" 30
    if logged "[RCReels] Quick stop after"; then stopped=1; break; fi
done
[ -n "$stopped" ] || fail "no second press while the reels turned was a quick stop"
quick="$(landed 1)"
awk -v t="$quick" -v f="$full" 'BEGIN { exit !(t < f - 0.5) }' || fail "the quick stop landed after $quick s"
echo "a quick stop by Space landed after $quick s"

# The way out pays the pending win: the bank is the start less every bet plus every win logged,
# once every spin started has landed.
all_landed() { [ "$(grep -c '\[RCReels\] Spin started' "$out")" = "$(grep -c '\[RCReels\] Landed after' "$out")" ]; }
wait_for 30 all_landed || fail "a spin did not land"
stop_game
after="$(coins)"
expected="$(grep '\[RCReels\] Landed after' "$out" \
    | sed 's/.*: bet \([0-9]*\), win \([0-9]*\).*/\1 \2/' \
    | awk -v b="$before" '{ b += $2 - $1 } END { printf "%d", b }')"
[ "$(printf '%.0f' "$after")" = "$expected" ] || fail "the bank is $after after $before and the spins; expected $expected"
echo "the bank is right: $before less the bets plus the wins of $(grep -c '\[RCReels\] Landed after' "$out") spins = $after"
