#!/usr/bin/env bash
# The coin store in a real window on a fresh Xvfb display. A player with 10 coins spins: the
# spin costs nothing and the out-of-coins offer opens, its GO TO STORE the store. A touch on the
# first pack opens the sandbox purchase sheet; Buy puts the pack's coins in the bank and in the
# save file, closes the store and says what was bought. GREAT! closes that; in the store opened
# again from the top bar, a second touch on the same pack opens the sheet again; Cancel leaves
# the balance as it was. The balance is read from the save file. With SHOTS_DIR set, the store,
# the purchase sheet and the purchase's alert are also saved as PNG files.
set -euo pipefail
slots="$1"
save_tool="$2"
source "$(dirname "$0")/window.sh"

# Art drawn into the data folder's cache first; then a player up the levels (no level-up alert)
# with 10 coins, fewer than the smallest bet. Played where no consent form is asked for, so it
# covers nothing this test clicks.
sandbox '{"consent": {"region": "Other"}}'
prepare_player CrownSlots 10
coins_are 10 || fail "the save file holds $(coins) coins, not 10"

# Starts the machine and waits until its reels and the purchase manager's sandbox store are ready.
start() {
    start_game --scene CrownSlots "$@"
    await "[RCReels] The reels are ready" 120
    await "[RCIAPManager] Purchasing initialized successfully" 120
}
spin() { click 790 1710; }
first_pack() { click 540 560; }
buy() { click 750 1255; }
cancel() { click 330 1255; }
offer_store() { click 540 1304; }
great() { click 540 1204; }
top_store() { mark_log; click 870 75; await "[RCGameStore] The store stands open" 30; }
sheet_open() { mark_log; first_pack; await "[ModalPanel] Sheet is open" 30; }

start
mark_log
spin
await "[RCAlert] OutOfCoins stands open" 30
coins_are 10 || fail "a spin with 10 coins changed the balance to $(coins)"
mark_log
offer_store
await "[RCGameStore] The store stands open" 30
sheet_open
buy
wait_for 30 coins_are 5010 || fail "buying the first pack left $(coins) coins, not 5010"
await "[ModalPanel] Sheet is closed" 30
await "[RCAlert] PurchaseAlert stands open" 30
echo "the offer of a spin with 10 coins led to the store; buying the first pack: 10 -> $(coins)"

great
top_store
sheet_open
mark_log
cancel
await "[ModalPanel] Sheet is closed" 30
coins_are 5010 || fail "a cancelled purchase changed the balance to $(coins)"
echo "a second touch on the pack opened the sheet again; Cancel kept $(coins)"
stop_game

if [ -n "${SHOTS_DIR:-}" ]; then
    mkdir -p "$SHOTS_DIR"
    start --screenshot "$SHOTS_DIR/store.png"
    mark_log
    click 870 75
    await "[RCGameStore] The store stands open" 30
    stop_game
    start --screenshot "$SHOTS_DIR/purchase_sheet.png"
    top_store
    sheet_open
    stop_game
    start --screenshot "$SHOTS_DIR/purchase_done.png"
    top_store
    sheet_open
    buy
    await "[RCAlert] PurchaseAlert stands open" 30
    stop_game
fi
