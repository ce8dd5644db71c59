#!/usr/bin/env bash
# A big win's celebration in a real window on a fresh Xvfb display: the full-screen moment
# counts its amount up, a click skips to the total, the next click closes it and the spin
# button takes clicks again; the moment pays nothing (the bank in the save is unchanged). The
# game runs in debug mode, where W greets a win of 12 bets as a spin's Big win would (waiting
# for one to land would take minutes).
set -euo pipefail
slots="$1"
save_tool="$2"
source "$(dirname "$0")/xvfb.sh"

fail() { echo "FAIL: $*"; cat "$work/out"; exit 1; }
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
coins() { "$save_tool" show "$data/settings.dat" | sed -n 's/^ *"coins": \([0-9.]*\).*/\1/p'; }

data="$work/data"
mkdir -p "$data" && printf '{"consent": {"region": "Other"}}\n' >"$data/sandbox.json"
"$slots" --headless --scene LuckyFarm --frames 2 --data-dir "$data" >"$work/out" 2>&1 || fail "the headless run failed"
# A player well up the levels, so that no level-up alert covers the screen meanwhile.
"$save_tool" show "$data/settings.dat" | sed 's/^\( *"level": \)1,/\130,/' | "$save_tool" write "$data/settings.dat" \
    || fail "could not raise the level in the save file"
before="$(coins)"
"$slots" --debug --scene LuckyFarm --data-dir "$data" >"$work/out" 2>&1 &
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

xdotool key --window "$window" w
await "[RCWinCelebration] BIG WIN!" 10
sleep 1
click 540 1300
await "[RCWinCelebration] A tap skipped to the total" 5
grep -qF "[RCWinCelebration] Closed" "$work/out" && fail "the first click closed the moment instead of skipping to the total"
sleep 0.5
click 540 1300
await "[RCWinCelebration] Closed" 5
echo "a big win counted up, a click skipped to the total and the next closed it"

# The spin button is uncovered again: W, which only acts then, greets another win.
sleep 0.6
xdotool key --window "$window" w
await "[MachineKeys] A win of 12 bets is greeted" 5
kill "$slots_pid"
wait "$slots_pid" || true
after="$(coins)"
[ "$before" = "$after" ] || fail "the celebration changed the bank: $before -> $after"
echo "the bank is unchanged: $after"
