#!/usr/bin/env bash
# Quick stop in a real window on a fresh Xvfb display: a spin left to run lands after its full
# scroll; Space pressed again while the next one turns lands it at once. The bank saved on the
# way out is the start less both bets plus both wins, as the game logged them. Debug mode logs
# each landing ("[RCReels] Landed after T s: bet B, win W").
set -euo pipefail
slots="$1"
save_tool="$2"
source "$(dirname "$0")/xvfb.sh"

fail() { echo "FAIL: $*"; cat "$work/out"; exit 1; }
landings() { grep -c '^.*\[RCReels\] Landed after' "$work/out" || true; }
await_landing() {
    for _ in $(seq 100); do
        [ "$(landings)" -ge "$1" ] && return 0
        kill -0 "$slots_pid" 2>/dev/null || fail "slots ended while waiting for landing $1"
        sleep 0.1
    done
    fail "landing $1 not logged in 10 s"
}
# Field $2 (seconds, bet or win) of landing $1.
landed() {
    grep '\[RCReels\] Landed after' "$work/out" | sed -n "$1p" \
        | sed 's/.*Landed after \([0-9.e-]*\) s: bet \([0-9]*\), win \([0-9]*\).*/\1 \2 \3/' | cut -d' ' -f"$2"
}
coins() { "$save_tool" show "$data/settings.dat" | sed -n 's/^ *"coins": \([0-9.]*\).*/\1/p'; }

data="$work/data"
mkdir -p "$data" && printf '{"consent": {"region": "Other"}}\n' >"$data/sandbox.json"
"$slots" --headless --scene CrownSlots --frames 2 --data-dir "$data" >"$work/out" 2>&1 || fail "the headless run failed"
# A player well up the levels, so that no level-up alert covers the screen meanwhile.
"$save_tool" show "$data/settings.dat" | sed 's/^\( *"level": \)1,/\130,/' | "$save_tool" write "$data/settings.dat" \
    || fail "could not raise the level in the save file"
before="$(coins)"
"$slots" --debug --seed 3 --scene CrownSlots --data-dir "$data" >"$work/out" 2>&1 &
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
xdotool windowfocus --sync "$window" 2>/dev/null || true

xdotool key --window "$window" space
await_landing 1
full="$(landed 1 1)"
awk -v t="$full" 'BEGIN { exit !(t >= 2.5) }' || fail "a spin left to run landed after $full s"
echo "a spin left to run landed after $full s"

# Whatever the first spin shows (lines, a banner) leaves Spin live; the next press spins.
sleep 1
xdotool key --window "$window" space
sleep 0.4
xdotool key --window "$window" space
await_landing 2
grep -qF "[RCReels] Quick stop after" "$work/out" || fail "the second press was not a quick stop"
quick="$(landed 2 1)"
awk -v t="$quick" -v f="$full" 'BEGIN { exit !(t < 1.5 && t < f) }' || fail "the quick stop landed after $quick s"
echo "a quick stop by Space landed after $quick s"

sleep 0.5
kill "$slots_pid"
wait "$slots_pid" || true
after="$(coins)"
expected="$(awk -v b="$before" -v b1="$(landed 1 2)" -v w1="$(landed 1 3)" -v b2="$(landed 2 2)" -v w2="$(landed 2 3)" \
    'BEGIN { printf "%d", b - b1 - b2 + w1 + w2 }')"
[ "$(printf '%.0f' "$after")" = "$expected" ] || fail "the bank is $after after $before and the two spins; expected $expected"
echo "the bank is right: $before - $(landed 1 2) - $(landed 2 2) + $(landed 1 3) + $(landed 2 3) = $after"
