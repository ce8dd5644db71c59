#!/usr/bin/env bash
# The coin store in a real window on a fresh Xvfb display. A player with 10 coins spins: the
# spin costs nothing and the store opens. A touch on the first pack opens the sandbox purchase
# sheet; Buy puts the pack's coins in the bank and in the save file. A second touch on the same
# pack opens the sheet again; Cancel leaves the balance as it was. The balance is read from the
# save file. With SHOTS_DIR set, the store and the purchase sheet are also saved as PNG files.
set -euo pipefail
slots="$1"
save_tool="$2"
source "$(dirname "$0")/xvfb.sh"

coins() { "$save_tool" show "$work/data/settings.dat" 2>/dev/null | sed -n 's/^ *"coins": \([-0-9.e+]*\),\{0,1\}$/\1/p'; }
fail() { echo "FAIL: $*"; cat "$work/out"; exit 1; }

# Art drawn into the data folder's cache first; then a player up the levels (no level-up alert)
# with 10 coins, fewer than the smallest bet.
# Played where no consent form is asked for, so it covers nothing this test clicks.
mkdir -p "$work/data" && printf '{"consent": {"region": "Other"}}\n' >"$work/data/sandbox.json"
"$slots" --headless --scene CrownSlots --frames 2 --data-dir "$work/data" >"$work/out" 2>&1 || fail "the headless run failed"
"$save_tool" show "$work/data/settings.dat" | sed -e 's/^\( *"level": \)1,/\130,/' -e 's/^\( *"coins": \)[-0-9.e+]*,/\110,/' \
    | "$save_tool" write "$work/data/settings.dat" || fail "could not write the save file"
[ "$(coins)" = "10" ] || fail "the save file holds $(coins) coins, not 10"

# Starts the game; sets `window`, WIDTH and HEIGHT once the purchase manager has had time to
# start the sandbox store (2 s after start, answered 1 s later).
start() {
    "$slots" --scene CrownSlots --data-dir "$work/data" "$@" >"$work/out" 2>&1 &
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
    sleep 4.5
    eval "$(xdotool getwindowgeometry --shell "$window")"
}
stop() {
    kill "$slots_pid"
    wait "$slots_pid" || true
}
# A click at (x, y) of the 1080 x 1920 layout, from the top left.
click() { xdotool mousemove --window "$window" $((WIDTH * $1 / 1080)) $((HEIGHT * $2 / 1920)) click 1; }
spin() { click 790 1710; }
first_pack() { click 540 560; }
buy() { click 750 1255; }
cancel() { click 330 1255; }

start
spin
sleep 1.5
[ "$(coins)" = "10" ] || fail "a spin with 10 coins changed the balance to $(coins)"
first_pack
sleep 1.5
buy
sleep 1.5
after="$(coins)"
[ "$after" = "5010" ] || fail "buying the first pack left $after coins, not 5010"
echo "the store opened on a spin with 10 coins; buying the first pack: 10 -> $after"

first_pack
sleep 1.5
cancel
sleep 2
[ "$(coins)" = "5010" ] || fail "a cancelled purchase changed the balance to $(coins)"
echo "a second touch on the pack opened the sheet again; Cancel kept $(coins)"
stop

if [ -n "${SHOTS_DIR:-}" ]; then
    mkdir -p "$SHOTS_DIR"
    start --screenshot "$SHOTS_DIR/store.png"
    click 870 75
    sleep 1.5
    stop
    start --screenshot "$SHOTS_DIR/purchase_sheet.png"
    click 870 75
    sleep 1.5
    first_pack
    sleep 1.5
    stop
fi
