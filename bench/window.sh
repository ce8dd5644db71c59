#!/usr/bin/env bash
# The game in a real window on its own Xvfb display, against the same game headless:
#   start    wall time and peak memory of a process that shows the first lobby frame and
#            exits, in the window and headless (drawn offscreen), median of $RUNS runs each
#   idle     share of one core the game takes in the lobby left alone: at the first start (the
#            wheel's badge pulses) and with the wheel turned (a countdown ticks, the gift pulses)
#   autospin share of one core a machine takes auto-spinning at 540x960
# Usage: bench/window.sh [path/to/slots] (default: the release build; slots-save is looked for
# beside it, or SLOTS_SAVE names it). RUNS sets the start runs, SECONDS_IDLE and SECONDS_SPIN
# how long the loads are measured. BASELINE names another build's slots (an older one kept
# aside) whose start runs take turns with these, so both see the same load.
set -euo pipefail
slots="${1:-$(dirname "$0")/../build/release/app/slots/slots}"
save="${SLOTS_SAVE:-$(dirname "$slots")/../slots-save/slots-save}"
runs="${RUNS:-7}"
idle_seconds="${SECONDS_IDLE:-10}"
spin_seconds="${SECONDS_SPIN:-6}"
work="$(mktemp -d)"
pids=""
trap 'for p in $pids; do kill "$p" 2>/dev/null || true; done; rm -rf "$work"' EXIT

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
pids="$!"
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
export DISPLAY=":$(head -n1 "$work/display")" SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy SLOTS_NO_PROMO=1

fresh() { # a new data folder where no consent form stands over the lobby
    rm -rf "$work/data" && mkdir -p "$work/data"
    echo '{"consent": {"region": "Other"}}' >"$work/data/sandbox.json"
}
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
core_share() { # pid seconds: per cent of one core used over that time
    local hz before after
    hz="$(getconf CLK_TCK)"
    before="$(ticks "$1")"
    sleep "$2"
    after="$(ticks "$1")"
    awk -v a="$after" -v b="$before" -v hz="$hz" -v s="$2" 'BEGIN { printf "%.1f", 100 * (a - b) / hz / s }'
}
rss_mb() { awk '/VmRSS/ { printf "%.1f", $2 / 1024 }' "/proc/$1/status"; }
window_of() {
    for _ in $(seq 200); do
        w="$(xdotool search --onlyvisible --pid "$1" 2>/dev/null | head -n1 || true)"
        [ -n "$w" ] && { echo "$w"; return; }
        sleep 0.05
    done
}

echo "load    $(cut -d' ' -f1-3 /proc/loadavg) (1, 5 and 15 minutes) at the start"

# start: --frames 2 ends on the first frame of the lobby.
builds="new"
[ -n "${BASELINE:-}" ] && builds="new baseline"
for build in $builds; do
    : >"$work/start_window_$build"
    : >"$work/start_headless_$build"
done
for _ in $(seq "$runs"); do
    for build in $builds; do
        game="$slots"
        [ "$build" = baseline ] && game="$BASELINE"
        for mode in window headless; do
            fresh
            flag=""
            [ "$mode" = headless ] && flag="--headless"
            # time's own wall clock counts in hundredths of a second: too coarse here.
            started="$EPOCHREALTIME"
            /usr/bin/time -f "%M" -o "$work/t" "$game" $flag --data-dir "$work/data" --frames 2 \
                --screenshot "$work/$mode.png" >/dev/null 2>&1
            echo "$(awk -v a="$started" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.4f", b - a }') $(cat "$work/t")" \
                >>"$work/start_${mode}_$build"
        done
    done
done
for build in $builds; do
    label=""
    [ -n "${BASELINE:-}" ] && label=" ($build)"
    wt="$(awk '{ print $1 * 1000 }' "$work/start_window_$build" | median)"
    ht="$(awk '{ print $1 * 1000 }' "$work/start_headless_$build" | median)"
    wm="$(awk '{ print $2 / 1024 }' "$work/start_window_$build" | median | awk '{ printf "%.1f", $1 }')"
    hm="$(awk '{ print $2 / 1024 }' "$work/start_headless_$build" | median | awk '{ printf "%.1f", $1 }')"
    echo "start   first lobby frame$label: window ${wt} ms, headless ${ht} ms, ratio $(awk -v a="$wt" -v b="$ht" 'BEGIN { printf "%.2f", a / b }')"
    echo "start   peak memory$label: window ${wm} MB, headless ${hm} MB"
done

# idle: the lobby after it settled.
fresh
"$slots" --data-dir "$work/data" >/dev/null 2>&1 &
pid=$!
pids="$pids $pid"
sleep 3
echo "idle    lobby, wheel ready (its badge pulses): $(core_share "$pid" "$idle_seconds")% of a core, resident $(rss_mb "$pid") MB"
kill "$pid"
wait "$pid" 2>/dev/null || true

# idle with the wheel turned today: its badge no longer pulses, a countdown ticks each second.
fresh
"$slots" --headless --data-dir "$work/data" --frames 2 >/dev/null 2>&1
"$save" show "$work/data/settings.dat" >"$work/save.json"
ticks="$(grep -o '"installDate": {"ticks": [0-9]*' "$work/save.json" | grep -o '[0-9]*$')"
sed -i "s|\"timers\": {}|\"timers\": {\"wheel\": {\"startDate\": {\"ticks\": $ticks, \"kind\": 2}, \"time\": 864000000000, \"key\": \"wheel\"}}|" "$work/save.json"
"$save" write "$work/data/settings.dat" <"$work/save.json"
"$slots" --data-dir "$work/data" >/dev/null 2>&1 &
pid=$!
pids="$pids $pid"
sleep 3
echo "idle    lobby, wheel turned (the gift pulses): $(core_share "$pid" "$idle_seconds")% of a core, resident $(rss_mb "$pid") MB"
kill "$pid"
wait "$pid" 2>/dev/null || true

# autospin: holding Space starts auto-spin.
fresh
"$slots" --data-dir "$work/data" --scene CrownSlots >/dev/null 2>&1 &
pid=$!
pids="$pids $pid"
window="$(window_of "$pid")"
sleep 2
xdotool windowfocus --sync "$window" 2>/dev/null || true
xdotool keydown space
sleep 1.6
xdotool keyup space
sleep 1
echo "spin    CrownSlots auto-spinning at 540x960: $(core_share "$pid" "$spin_seconds")% of a core, resident $(rss_mb "$pid") MB"
kill "$pid"
wait "$pid" 2>/dev/null || true
echo "load    $(cut -d' ' -f1-3 /proc/loadavg) at the end"
