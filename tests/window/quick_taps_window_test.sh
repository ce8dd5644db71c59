#!/usr/bin/env bash
# Quick clicks in a real window on a fresh Xvfb display: xdotool's click presses and releases at
# once, so both reach the game in one frame. Each must count where it lands: "Skip" on the
# promotion once its countdown is over; the lobby's menu button, on its left half (its Sound
# switch then turns the sound off in the save); the balance, which opens the coin store, where
# Escape cancels the purchase sheet of a pack, Buy pays and Escape closes the store.
set -euo pipefail
slots="$1"
save_tool="$2"
source "$(dirname "$0")/xvfb.sh"

data="$work/data"
save() { "$save_tool" show "$data/settings.dat" 2>/dev/null; }
field() { save | sed -n "s/^ *\"$1\": \(.*\)$/\1/p" | sed 's/,$//'; }
coins() { field coins; }
fail() { echo "FAIL: $*"; cat "$work/out"; exit 1; }
alive() { kill -0 "$slots_pid" 2>/dev/null || fail "slots ended"; }
wait_for() {
    local tries=$(($1 * 4))
    shift
    for _ in $(seq "$tries"); do
        "$@" && return 0
        alive
        sleep 0.25
    done
    return 1
}
is() { [ "$(field "$1")" = "$2" ]; }
grep_out() { grep -q "$1" "$work/out"; }
click() { xdotool mousemove --window "$window" $((WIDTH * $1 / 1080)) $((HEIGHT * $2 / 1920)) click 1; }
escape() { xdotool key --window "$window" Escape; }

mkdir -p "$data"
cat >"$data/sandbox.json" <<'JSON'
{"consent": {"region": "Other"},
 "ads": {"directNet": {"interstitialFailure": "NoFill"}, "mediationNet": {"interstitialFailure": "No fill"}}}
JSON
unset SLOTS_NO_PROMO
shot=()
[ -n "${SHOTS_DIR:-}" ] && mkdir -p "$SHOTS_DIR" && shot=(--screenshot "$SHOTS_DIR/lobby_store.png")
"$slots" --data-dir "$data" "${shot[@]}" >"$work/out" 2>&1 &
slots_pid=$!
cleanup_pids="$slots_pid $cleanup_pids"
window=""
for _ in $(seq 600); do
    window="$(xdotool search --onlyvisible --pid "$slots_pid" 2>/dev/null | head -n1 || true)"
    [ -n "$window" ] && [ -s "$data/settings.dat" ] && break
    alive
    sleep 0.05
done
[ -n "$window" ] || fail "no window"
eval "$(xdotool getwindowgeometry --shell "$window")"

# The promotion shows once the lobby stands and the consent service has said no form is needed
# (within 2 s of the window here, several on a loaded machine); its countdown is 30 s.
sleep 42
start="$(coins)"
click 160 1840
sleep 1
click 540 1827
wait_for 4 is coins "$((start + 1000))" || fail "a quick click on \"Skip\" left the promotion over the lobby (coins $(coins))"
echo "a quick click on Skip took the promotion away: the daily reward paid $start -> $(coins)"

is sound true || fail "the sound starts off"
click 945 60
sleep 0.8
click 840 250
wait_for 4 is sound false || fail "a quick click on the menu button's left half did not open the menu (sound $(field sound))"
echo "a quick click on the menu button opened the menu; its Sound switch turned the sound off"

paid="$(coins)"
click 200 75
sleep 1.5
click 540 560
sleep 1.5
escape
sleep 1
click 540 560
sleep 1.5
click 750 1255
wait_for 5 is coins "$((paid + 5000))" || fail "the balance's store did not sell its first pack (coins $(coins), from $paid)"
echo "a quick click on the balance opened the store; Escape cancelled the sheet, then Buy paid: $paid -> $(coins)"
sleep 1.5
escape
sleep 1
# With the store gone the free gift takes a click (while it fades, the clicks land on its board).
bought="$(coins)"
gift_paid() {
    for _ in $(seq 5); do
        click 810 346
        wait_for 2 is coins "$((bought + 2500))" && return 0
    done
    return 1
}
gift_paid || fail "Escape left the coin store over the lobby (coins $(coins))"
echo "Escape closed the store: the free gift paid $bought -> $(coins)"
kill "$slots_pid"
wait "$slots_pid" || true
