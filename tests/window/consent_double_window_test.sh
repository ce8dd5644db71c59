#!/usr/bin/env bash
# Consent and a doubled reward in a real window on a fresh Xvfb display. Played where the player
# must be asked: the consent form opens over the lobby at start and Agree stores the player's
# answer. Then the bonus wheel's prize alert: DOUBLE plays the sandbox's rewarded video, watched
# to its end, the alert's SHARE button (there only after a doubled reward) saves a picture, and
# COLLECT pays twice the prize. The prize itself is learnt from a twin of the data folder, played
# with the same seed and collected without doubling. Figures are read from the save file and the
# stored settings.
set -euo pipefail
slots="$1"
save_tool="$2"
source "$(dirname "$0")/window.sh"

theme() { field selectedTheme; }
consent() { sed -n 's/^i privacy_consent_given \([0-9-]*\)$/\1/p' "$data/prefs.txt" 2>/dev/null; }
consent_is() { [ "$(consent)" = "$1" ]; }
a_picture() { compgen -G "$work/pictures/*.png" >/dev/null; }

start() {
    start_game "$@"
    await_scene GameLobby
}
# Clicks the daily reward's COLLECT until day 1 is paid: the lobby takes clicks from then on.
lobby_ready() {
    local from
    wait_for 60 coins_not "" || fail "no balance in the save file"
    from="$(coins)"
    click_until 60 540 1827 coins_not "$from" || fail "the lobby's daily reward paid nothing in 60 s"
}
# The wheel button, then SPIN; the wheel turns for 5 s before its alert stands open.
spin_wheel() {
    mark_log
    click 270 340
    await "[RCBonusWheel] The wheel stands open" 30
    mark_log
    click 540 1715
    await "[RCBonusWheel] The wheel turns" 10
    await "[RCAlert] " 60
}
# The alert's buttons are clicked near their top edge, which in the lobby is the line under the
# machine tiles: a click that comes before the alert opens or after it closes launches nothing.
collect() { click 330 1465; }
double() { click 750 1465; }
share() { click 750 1465; }
close_video() { click 540 1740; }
# Clicks COLLECT until the balance moves.
collect_until_paid() {
    local from
    from="$(coins)"
    click_until 30 330 1465 coins_not "$from"
}

# A short video; the share picture goes to a folder of the test's own. No interstitial: it would
# take a click.
mkdir -p "$work/pictures"
export XDG_PICTURES_DIR="$work/pictures"
sandbox '{"consent": {"region": "EEA"},
 "ads": {"videoSeconds": 2,
         "directNet": {"interstitialFailure": "NoFill"}, "mediationNet": {"interstitialFailure": "No fill"}}}'

# The form opens over the lobby once the consent service has answered and the form has loaded.
# Its Agree button lies over a machine tile, so it is clicked only once the form stands.
start
await "[ModalPanel] Form is open" 60
[ "$(consent)" != "1" ] || fail "consent was recorded before the player answered"
click 760 1360
wait_for 10 consent_is 1 || fail "Agree on the consent form stored privacy_consent_given '$(consent)', not 1 (selectedTheme $(theme))"
grep -q '^i gad_has_consent_for_cookies 1$' "$data/prefs.txt" || fail "Agree did not store gad_has_consent_for_cookies 1"
echo "the consent form opened at start; Agree stored privacy_consent_given 1"
stop_game

# The twin: the same player and seed; the prize collected as it is.
cp -a "$data" "$work/twin"
data="$work/twin"
start --seed 5
lobby_ready
before="$(coins)"
spin_wheel
collect_until_paid || fail "the twin's wheel alert paid nothing"
prize=$(($(coins) - before))
stop_game
echo "the seeded wheel's prize, collected without doubling: $prize"

# The player: no consent form this time; the same prize, doubled. DOUBLE opens the video, which
# counts 2 s of real time; it is closed once it is over, and SHARE, there only after a doubled
# reward, saves a picture. A press of DOUBLE before a video has loaded opens none, and is tried
# again.
data="$work/data"
start --seed 5
lobby_ready
[ "$(consent)" = "1" ] || fail "the stored consent changed to '$(consent)' on a restart"
before="$(coins)"
spin_wheel
mark_log
click_until 60 750 1465 logged "[ModalPanel] Ad is open" || fail "DOUBLE opened no video"
await "[SandboxAds] The video is over" 60
close_video
await "[ModalPanel] Ad is closed" 30
doubled=""
click_until 30 750 1465 a_picture && doubled=1
[ -n "$doubled" ] || fail "no SHARE button after the video: the reward was not doubled (no picture in $work/pictures)"
[ "$(coins)" = "$before" ] || fail "the balance changed to $(coins) before the doubled reward was collected"
collect_until_paid || fail "the doubled alert paid nothing"
after="$(coins)"
gain=$((after - before))
[ "$gain" = "$((2 * prize))" ] || fail "collecting the doubled prize of $prize paid $gain ($before -> $after), not $((2 * prize))"
echo "DOUBLE played the rewarded video to its end; COLLECT paid twice the prize: $before -> $after"
alive
stop_game