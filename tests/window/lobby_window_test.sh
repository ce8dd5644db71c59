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
source "$(dirname "$0")/window.sh"

theme_is() { [ "$(field selectedTheme)" = "\"$1\"" ]; }
farm_step_not() { [ "$(field luckyFarmBetStep)" != "$1" ]; }
wheel_locked() { save | grep -q '"wheel"'; }

# No consent form and no interstitial on the way out of the machine: either would take a click.
sandbox '{"consent": {"region": "Other"},
 "ads": {"directNet": {"interstitialFailure": "NoFill"}, "mediationNet": {"interstitialFailure": "No fill"}}}'
shot=()
[ -n "${SHOTS_DIR:-}" ] && mkdir -p "$SHOTS_DIR" && shot=(--screenshot "$SHOTS_DIR/lobby_back.png")

# No --scene: a fresh start opens where a player lands.
start_game "${shot[@]}"
await_scene GameLobby
wait_for 60 coins_not "" || fail "no balance in the save file"
start="$(coins)"

# The lobby's daily reward: day 1 pays 1000 (clicked until paid: the lobby fades in).
click_until 60 540 1827 coins_not "$start" || fail "the daily reward's collect button paid nothing in 60 s"
daily="$(coins)"
[ "$daily" = "$((start + 1000))" ] || fail "the day 1 reward took the balance from $start to $daily, not +1000"
echo "the game opened in the lobby; the day 1 reward paid: $start -> $daily"

# The bonus wheel: its button opens the panel, SPIN turns it for 5 s, the alert's COLLECT pays.
# COLLECT is clicked near its top edge, which in the lobby is the line under the machine tiles:
# a click before the alert opens or after it closes launches nothing.
mark_log
click 270 340
await "[RCBonusWheel] The wheel stands open" 30
mark_log
click 540 1715
await "[RCBonusWheel] The wheel turns" 10
await "[RCAlert] " 60
click_until 60 330 1465 coins_not "$daily" || fail "the wheel's prize alert paid nothing"
wheel="$(coins)"
prize=$((wheel - daily))
# Day 1 multiplies by 1: the gain is one of the 14 prizes.
case " 100000 300000 75000 10000 1500 2500 12000 3000 25000 5000 7500 50000 " in
*" $prize "*) ;;
*) fail "the wheel paid $prize, which is none of its prizes" ;;
esac
wait_for 10 wheel_locked || fail "collecting the wheel's prize did not start the wheel's timer: $(save)"
echo "the bonus wheel paid its prize $prize ($daily -> $wheel) and locked itself"

# The Lucky Farm tile (away from its PLAY button) goes through the farm's loading screen, once
# the wheel's panel has gone.
click_until 60 300 965 theme_is LuckyFarmLoading \
    || fail "the Lucky Farm tile did not select the farm: selectedTheme $(field selectedTheme)"
# In the machine, the bet's + button raises the farm's own bet step.
await_scene LuckyFarm
await "[RCReels] The reels are ready" 60
step="$(field luckyFarmBetStep)"
click_until 60 728 1470 farm_step_not "$step" \
    || fail "no Lucky Farm bet button took a click: luckyFarmBetStep stays $step"
raised="$(field luckyFarmBetStep)"
[ "$(coins)" = "$wheel" ] || fail "opening Lucky Farm changed the balance from $wheel to $(coins)"
echo "the Lucky Farm tile opened the machine through its loading screen; its bet step $step -> $raised"

# The machine's lobby button: back through the loading screen, the farm's tile kept and not
# launched again. The free gift at the top right of the lobby pays there.
mark_log
click 80 75
await_scene GameLobby
click_until 60 810 346 coins_not "$wheel" || fail "back from Lucky Farm, the lobby's free gift paid nothing in 60 s"
gift="$(coins)"
[ "$gift" = "$((wheel + 2500))" ] || fail "the free gift took the balance from $wheel to $gift, not +2500"
theme_is LuckyFarmLoading || fail "back in the lobby, selectedTheme is $(field selectedTheme)"
alive
[ "$(field luckyFarmBetStep)" = "$raised" ] || fail "the farm's bet step changed in the lobby"
echo "the lobby button came back to the lobby with the farm's tile kept; the free gift paid: $wheel -> $gift"
stop_game
