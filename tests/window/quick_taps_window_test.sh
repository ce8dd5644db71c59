#!/usr/bin/env bash
# Quick clicks in a real window on a fresh Xvfb display: xdotool's click presses and releases at
# once, so both reach the game in one frame. Each must count where it lands: "Skip" on the
# promotion once its countdown is over; the lobby's menu button, on its left half (its Sound
# switch then turns the sound off in the save); the balance, which opens the coin store, where
# Escape cancels the purchase sheet of a pack, Buy pays and Escape closes the store.
set -euo pipefail
slots="$1"
save_tool="$2"
source "$(dirname "$0")/window.sh"

escape() { key Escape; }

sandbox '{"consent": {"region": "Other"},
 "ads": {"directNet": {"interstitialFailure": "NoFill"}, "mediationNet": {"interstitialFailure": "No fill"}}}'
unset SLOTS_NO_PROMO
shot=()
[ -n "${SHOTS_DIR:-}" ] && mkdir -p "$SHOTS_DIR" && shot=(--screenshot "$SHOTS_DIR/lobby_store.png")
start_game "${shot[@]}"

# The promotion shows once the lobby stands and the consent service has said no form is needed;
# its countdown is 30 s. One quick click on Skip then takes it away.
await "[Promo] The promotion shows" 120
await "[Promo] The countdown is over" 120
wait_for 30 coins_not "" || fail "no balance in the save file"
start="$(coins)"
mark_log
click 160 1840
await "[Promo] The promotion has gone" 30
click_until 30 540 1827 is coins "$((start + 1000))" || fail "the daily reward did not pay once the promotion had gone (coins $(coins))"
echo "a quick click on Skip took the promotion away: the daily reward paid $start -> $(coins)"

is sound true || fail "the sound starts off"
mark_log
click 945 60
await "[RCSettingsPanelSmall] The menu stands open" 30
click 840 250
wait_for 10 is sound false || fail "a quick click on the menu button's left half did not open the menu (sound $(field sound))"
echo "a quick click on the menu button opened the menu; its Sound switch turned the sound off"

paid="$(coins)"
sheet_open() { mark_log; click 540 560; await "[ModalPanel] Sheet is open" 30; }
mark_log
click 200 75
await "[RCGameStore] The store stands open" 30
sheet_open
mark_log
escape
await "[ModalPanel] Sheet is closed" 30
sheet_open
click 750 1255
wait_for 30 is coins "$((paid + 5000))" || fail "the balance's store did not sell its first pack (coins $(coins), from $paid)"
await "[ModalPanel] Sheet is closed" 30
echo "a quick click on the balance opened the store; Escape cancelled the sheet, then Buy paid: $paid -> $(coins)"
# The purchase closed the store and said what it bought (Escape closes that pop-up); Escape
# closes the store opened again.
await "[RCGameStore] The store is closed" 30
await "[RCAlert] PurchaseAlert stands open" 30
escape
mark_log
click 200 75
await "[RCGameStore] The store stands open" 30
mark_log
escape
await "[RCGameStore] The store is closed" 30
# With the store gone the free gift takes a click (while the background fades, the clicks land
# on its board).
bought="$(coins)"
click_until 30 810 346 is coins "$((bought + 2500))" || fail "Escape left the coin store over the lobby (coins $(coins))"
echo "Escape closed the store: the free gift paid $bought -> $(coins)"
stop_game
