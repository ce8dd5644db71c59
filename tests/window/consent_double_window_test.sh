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
source "$(dirname "$0")/xvfb.sh"

data="$work/data"
coins() { "$save_tool" show "$data/settings.dat" 2>/dev/null | sed -n 's/^ *"coins": \([-0-9.e+]*\),\{0,1\}$/\1/p'; }
theme() { "$save_tool" show "$data/settings.dat" 2>/dev/null | sed -n 's/^ *"selectedTheme": \(.*\),$/\1/p'; }
consent() { sed -n 's/^i privacy_consent_given \([0-9-]*\)$/\1/p' "$data/prefs.txt" 2>/dev/null; }
fail() { echo "FAIL: $*"; cat "$work/out"; exit 1; }
alive() { kill -0 "$slots_pid" 2>/dev/null || fail "slots ended"; }
# Waits up to $1 seconds for the command after it to succeed.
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
coins_not() { local now; now="$(coins)"; [ -n "$now" ] && [ "$now" != "$1" ]; }
consent_is() { [ "$(consent)" = "$1" ]; }
a_picture() { compgen -G "$work/pictures/*.png" >/dev/null; }
# A click at (x, y) of the 1080 x 1920 layout, from the top left.
click() { xdotool mousemove --window "$window" $((WIDTH * $1 / 1080)) $((HEIGHT * $2 / 1920)) click 1; }

start() {
    "$slots" --data-dir "$data" "$@" >"$work/out" 2>&1 &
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
}
stop() {
    kill "$slots_pid"
    wait "$slots_pid" || true
}
# Clicks the daily reward's COLLECT until day 1 is paid: the lobby takes clicks from then on.
lobby_ready() {
    local from
    from="$(coins)"
    for _ in $(seq 15); do
        click 540 1827
        wait_for 2 coins_not "$from" && return 0
    done
    fail "the lobby's daily reward paid nothing in 45 s"
}
# The wheel button, then SPIN; the wheel turns for 5 s before its alert opens.
spin_wheel() {
    click 270 340
    sleep 1.5
    click 540 1715
    sleep 7
}
# The alert's buttons are clicked near their top edge, which in the lobby is the gap between two
# machine tiles: a click that comes before the alert opens or after it closes launches nothing.
collect() { click 330 1124; }
double() { click 750 1124; }
share() { click 750 1124; }
close_video() { click 540 1740; }
# Clicks COLLECT until the balance moves.
collect_until_paid() {
    local from
    from="$(coins)"
    for _ in $(seq 6); do
        collect
        wait_for 4 coins_not "$from" && { sleep 1.5; return 0; }
    done
    return 1
}

# A short video; the share picture goes to a folder of the test's own. No interstitial: it would
# take a click.
mkdir -p "$data" "$work/pictures"
export XDG_PICTURES_DIR="$work/pictures"
cat >"$data/sandbox.json" <<'JSON'
{"consent": {"region": "EEA"},
 "ads": {"videoSeconds": 2,
         "directNet": {"interstitialFailure": "NoFill"}, "mediationNet": {"interstitialFailure": "No fill"}}}
JSON

# The form opens over the lobby 0.6 s after start, once the consent service has answered and
# the form has loaded. Its Agree button lies over a machine tile, so it is clicked once, when the
# game has run for a while: the purchase manager says so 2 s after start, and more time is given.
start
grep_out() { grep -q "$1" "$work/out"; }
wait_for 60 grep_out "Game services are not available" || fail "the game did not get 2 s into its start in 60 s"
sleep 2
[ "$(consent)" != "1" ] || fail "consent was recorded before the player answered"
click 760 1360
wait_for 10 consent_is 1 || fail "Agree on the consent form stored privacy_consent_given '$(consent)', not 1 (selectedTheme $(theme))"
grep -q '^i gad_has_consent_for_cookies 1$' "$data/prefs.txt" || fail "Agree did not store gad_has_consent_for_cookies 1"
echo "the consent form opened at start; Agree stored privacy_consent_given 1"
stop

# The twin: the same player and seed; the prize collected as it is.
cp -a "$data" "$work/twin"
data="$work/twin"
start --seed 5
lobby_ready
before="$(coins)"
spin_wheel
collect_until_paid || fail "the twin's wheel alert paid nothing"
prize=$(($(coins) - before))
stop
echo "the seeded wheel's prize, collected without doubling: $prize"

# The player: no consent form this time; the same prize, doubled. DOUBLE opens the video, which
# counts 2 s of real time; it is closed well after its end, and SHARE, there only after a doubled
# reward, saves a picture. A click that came too early (the alert not open yet, or the video
# still counting: closing it then skips it, which pays nothing) is tried again.
data="$work/data"
start --seed 5
lobby_ready
[ "$(consent)" = "1" ] || fail "the stored consent changed to '$(consent)' on a restart"
before="$(coins)"
spin_wheel
doubled=""
for _ in $(seq 4); do
    double
    sleep 5
    close_video
    sleep 1.5
    share
    if wait_for 3 a_picture; then doubled=1; break; fi
done
[ -n "$doubled" ] || fail "no SHARE button after the video: the reward was not doubled (no picture in $work/pictures)"
[ "$(coins)" = "$before" ] || fail "the balance changed to $(coins) before the doubled reward was collected"
sleep 1
collect_until_paid || fail "the doubled alert paid nothing"
after="$(coins)"
gain=$((after - before))
[ "$gain" = "$((2 * prize))" ] || fail "collecting the doubled prize of $prize paid $gain ($before -> $after), not $((2 * prize))"
echo "DOUBLE played the rewarded video to its end; COLLECT paid twice the prize: $before -> $after"
alive
stop