#!/usr/bin/env bash
# The lobby in a real window on a fresh Xvfb display, from a data folder the game has never seen.
# The daily reward pays day 1; the bonus wheel turns and its alert pays one of the wheel's prizes
# and locks the wheel; the Lucky Farm tile opens the machine through its loading screen (a touch
# on its bet button is saved under the farm's bet step), and the machine's lobby button brings
# the lobby back with the farm's tile kept: the free gift pays there. Every figure is read from
# the save file. With SHOTS_DIR set, the lobby seen last is also saved as a PNG file.
set -euo pipefail
slots="$1"
save_tool="$2"
source "$(dirname "$0")/xvfb.sh"

save() { "$save_tool" show "$work/data/settings.dat" 2>/dev/null; }
field() { save | sed -n "s/^ *\"$1\": \(.*\)$/\1/p" | sed 's/,$//'; }
coins() { field coins; }
fail() { echo "FAIL: $*"; cat "$work/out"; exit 1; }
# Waits up to $1 seconds for the command after it to succeed.
wait_for() {
    local tries=$(($1 * 4))
    shift
    for _ in $(seq "$tries"); do
        "$@" && return 0
        kill -0 "$slots_pid" 2>/dev/null || fail "slots ended"
        sleep 0.25
    done
    return 1
}
coins_not() { local now; now="$(coins)"; [ -n "$now" ] && [ "$now" != "$1" ]; }
theme_is() { [ "$(field selectedTheme)" = "\"$1\"" ]; }
farm_step_not() { [ "$(field luckyFarmBetStep)" != "$1" ]; }
wheel_locked() { save | grep -q '"wheel"'; }
# A click at (x, y) of the 1080 x 1920 layout, from the top left.
click() { xdotool mousemove --window "$window" $((WIDTH * $1 / 1080)) $((HEIGHT * $2 / 1920)) click 1; }
# Clicks (x, y) until the balance moves off `from` (at most `tries` clicks, `wait` s apart).
click_until_paid() {
    local x="$1" y="$2" from="$3" tries="$4" wait="$5"
    for _ in $(seq "$tries"); do
        click "$x" "$y"
        wait_for "$wait" coins_not "$from" && return 0
    done
    return 1
}

# No consent form and no interstitial on the way out of the machine: either would take a click.
mkdir -p "$work/data"
cat >"$work/data/sandbox.json" <<'EOF'
{"consent": {"region": "Other"},
 "ads": {"directNet": {"interstitialFailure": "NoFill"}, "mediationNet": {"interstitialFailure": "No fill"}}}
EOF
shot=()
[ -n "${SHOTS_DIR:-}" ] && mkdir -p "$SHOTS_DIR" && shot=(--screenshot "$SHOTS_DIR/lobby_back.png")

# No --scene: a fresh start opens where a player lands.
"$slots" --data-dir "$work/data" "${shot[@]}" >"$work/out" 2>&1 &
slots_pid=$!
cleanup_pids="$slots_pid $cleanup_pids"
window=""
for _ in $(seq 600); do
    window="$(xdotool search --onlyvisible --pid "$slots_pid" 2>/dev/null | head -n1 || true)"
    [ -n "$window" ] && [ -s "$work/data/settings.dat" ] && break
    kill -0 "$slots_pid" 2>/dev/null || fail "slots ended before its window showed"
    sleep 0.05
done
[ -n "$window" ] || fail "no window"
eval "$(xdotool getwindowgeometry --shell "$window")"
start="$(coins)"
[ -n "$start" ] || fail "no balance in the save file"

# The lobby's daily reward: day 1 pays 1000. The first clicks may come before the lobby takes
# them, so it is clicked until paid.
click_until_paid 540 1827 "$start" 10 2 || fail "the daily reward's collect button paid nothing in 20 s"
daily="$(coins)"
[ "$daily" = "$((start + 1000))" ] || fail "the day 1 reward took the balance from $start to $daily, not +1000"
echo "the game opened in the lobby; the day 1 reward paid: $start -> $daily"

# The bonus wheel: its button opens the panel, SPIN turns it for 5 s, the alert's COLLECT pays.
# COLLECT is clicked near its top edge, which in the lobby is the gap between two machine tiles:
# a click before the alert opens or after it closes launches nothing.
click 270 340
sleep 1.5
click 540 1715
sleep 6
click_until_paid 330 1124 "$daily" 6 4 || fail "the wheel's prize alert paid nothing"
wheel="$(coins)"
prize=$((wheel - daily))
# Day 1 multiplies by 1: the gain is one of the 14 prizes.
case " 100000 300000 75000 10000 1500 2500 12000 3000 25000 5000 7500 50000 " in
*" $prize "*) ;;
*) fail "the wheel paid $prize, which is none of its prizes" ;;
esac
wait_for 5 wheel_locked || fail "collecting the wheel's prize did not start the wheel's timer: $(save)"
echo "the bonus wheel paid its prize $prize ($daily -> $wheel) and locked itself"

# The Lucky Farm tile (away from its PLAY button) goes through the farm's loading screen.
sleep 1.5 # the wheel panel fades out
click 300 965
wait_for 10 theme_is LuckyFarmLoading || fail "the Lucky Farm tile did not select the farm: selectedTheme $(field selectedTheme)"
# In the machine, the bet's + button raises the farm's own bet step; clicked until it is saved
# (the loading screen waits 1 s, then the machine is built).
step="$(field luckyFarmBetStep)"
raised=""
for _ in $(seq 10); do
    sleep 1.5
    click 728 1470
    if wait_for 4 farm_step_not "$step"; then
        raised="$(field luckyFarmBetStep)"
        break
    fi
done
[ -n "$raised" ] || fail "no Lucky Farm bet button took a click within 55 s of its tile: luckyFarmBetStep stays $step"
[ "$(coins)" = "$wheel" ] || fail "opening Lucky Farm changed the balance from $wheel to $(coins)"
echo "the Lucky Farm tile opened the machine through its loading screen; its bet step $step -> $raised"

# The machine's lobby button: back through the loading screen, the farm's tile kept and not
# launched again. The free gift at the top right of the lobby pays there.
click 80 75
sleep 2
click_until_paid 810 346 "$wheel" 10 2 || fail "back from Lucky Farm, the lobby's free gift paid nothing in 40 s"
gift="$(coins)"
[ "$gift" = "$((wheel + 2500))" ] || fail "the free gift took the balance from $wheel to $gift, not +2500"
theme_is LuckyFarmLoading || fail "back in the lobby, selectedTheme is $(field selectedTheme)"
sleep 1
kill -0 "$slots_pid" 2>/dev/null || fail "slots ended in the lobby"
[ "$(field luckyFarmBetStep)" = "$raised" ] || fail "the farm's bet step changed in the lobby"
echo "the lobby button came back to the lobby with the farm's tile kept; the free gift paid: $wheel -> $gift"
kill "$slots_pid"
wait "$slots_pid" || true
