#!/usr/bin/env bash
# The first start in a real window on a fresh Xvfb display, where consent must be asked and the
# promotion shows: the consent form comes alone, and the promotion only once the form is
# answered, its 30 s countdown starting then (27 s after the answer its "No thanks" still does
# nothing). Once the countdown is over, one quick click (press and release at once) on
# "No thanks" takes the promotion away and the lobby takes clicks: the daily reward pays.
set -euo pipefail
slots="$1"
save_tool="$2"
source "$(dirname "$0")/xvfb.sh"

data="$work/data"
coins() { "$save_tool" show "$data/settings.dat" 2>/dev/null | sed -n 's/^ *"coins": \([-0-9.e+]*\),\{0,1\}$/\1/p'; }
consent() { sed -n 's/^i privacy_consent_given \([0-9-]*\)$/\1/p' "$data/prefs.txt" 2>/dev/null; }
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
consent_is() { [ "$(consent)" = "$1" ]; }
grep_out() { grep -q "$1" "$work/out"; }
click() { xdotool mousemove --window "$window" $((WIDTH * $1 / 1080)) $((HEIGHT * $2 / 1920)) click 1; }
collect_pays() {
    local from
    from="$(coins)"
    click 540 1827
    sleep 2
    [ "$(coins)" = "$((from + 1000))" ]
}

mkdir -p "$data"
cat >"$data/sandbox.json" <<'JSON'
{"consent": {"region": "EEA"},
 "ads": {"directNet": {"interstitialFailure": "NoFill"}, "mediationNet": {"interstitialFailure": "No fill"}}}
JSON
# The promotion is the point here.
unset SLOTS_NO_PROMO
"$slots" --debug --data-dir "$data" >"$work/out" 2>&1 &
slots_pid=$!
cleanup_pids="$slots_pid $cleanup_pids"
window=""
for _ in $(seq 600); do
    window="$(xdotool search --onlyvisible --pid "$slots_pid" 2>/dev/null | head -n1 || true)"
    [ -n "$window" ] && break
    alive
    sleep 0.05
done
[ -n "$window" ] || fail "no window"
eval "$(xdotool getwindowgeometry --shell "$window")"

shown="\[Promo\] The promotion shows"
wait_for 60 grep_out "Consent form loaded successfully" || fail "no consent form in 60 s"
wait_for 60 grep_out "Game services are not available" || fail "the game did not get 2 s into its start in 60 s"
sleep 2
grep_out "$shown" && fail "the promotion showed while the consent form was up"
# Agree lies over a machine tile; the form takes it.
click 760 1360
wait_for 10 consent_is 1 || fail "Agree on the consent form stored privacy_consent_given '$(consent)', not 1"
wait_for 5 grep_out "$shown" || fail "the promotion did not show once the consent form was answered"
echo "the consent form came alone; the promotion followed the answer"

# Counted from when it showed: at 27 s its buttons are not live yet, and the lobby is covered.
sleep 27
click 920 1840
sleep 0.5
collect_pays && fail "27 s after the answer the promotion no longer covered the lobby: its countdown ran behind the form"
sleep 4
click 920 1840
sleep 1
collect_pays || fail "after its countdown, a quick click on \"No thanks\" left the promotion over the lobby"
echo "the promotion's countdown ran from when it showed; a quick click on \"No thanks\" took it away"
kill "$slots_pid"
wait "$slots_pid" || true
