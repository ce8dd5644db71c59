#!/usr/bin/env bash
# The first start in a real window on a fresh Xvfb display, where consent must be asked and the
# promotion shows: the consent form comes alone, and the promotion only once the form is
# answered, its 30 s countdown starting then (27 s after the answer its "No thanks" still does
# nothing). Once the countdown is over, one quick click (press and release at once) on
# "No thanks" takes the promotion away and the lobby takes clicks: the daily reward pays.
set -euo pipefail
slots="$1"
save_tool="$2"
source "$(dirname "$0")/window.sh"

consent() { sed -n 's/^i privacy_consent_given \([0-9-]*\)$/\1/p' "$data/prefs.txt" 2>/dev/null; }
consent_is() { [ "$(consent)" = "$1" ]; }
shown="[Promo] The promotion shows"

sandbox '{"consent": {"region": "EEA"},
 "ads": {"directNet": {"interstitialFailure": "NoFill"}, "mediationNet": {"interstitialFailure": "No fill"}}}'
# The promotion is the point here.
unset SLOTS_NO_PROMO
start_game --debug
await "[ModalPanel] Form is open" 120
# The lobby and its services stand behind the form; what follows them must wait for its answer.
await "Game services are not available" 60
sleep 2 # how long nothing may show over the form, not a wait for the game
logged "$shown" && fail "the promotion showed while the consent form was up"
# Agree lies over a machine tile; the form takes it.
click 760 1360
wait_for 10 consent_is 1 || fail "Agree on the consent form stored privacy_consent_given '$(consent)', not 1"
await "$shown" 10
echo "the consent form came alone; the promotion followed the answer"

# Counted from when it showed: at 27 s its buttons are not live yet, and the lobby is covered.
wait_for 30 coins_not "" || fail "no balance in the save file"
start="$(coins)"
sleep 27 # the countdown's own time, which the test measures
logged "[Promo] The countdown is over" && fail "the promotion's countdown was over 27 s after it showed"
click 920 1840
click 540 1827
sleep 1 # a click the promotion lets through would pay within it
[ "$(coins)" = "$start" ] || fail "27 s after the answer the promotion no longer covered the lobby: its countdown ran behind the form"
await "[Promo] The countdown is over" 30
mark_log
click 920 1840
await "[Promo] The promotion has gone" 30
click_until 30 540 1827 is coins "$((start + 1000))" \
    || fail "after its countdown, a quick click on \"No thanks\" left the promotion over the lobby"
echo "the promotion's countdown ran from when it showed; a quick click on \"No thanks\" took it away"
stop_game
