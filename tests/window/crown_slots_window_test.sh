#!/usr/bin/env bash
# The Ruby Crown machine in a real window on a fresh Xvfb display: a click on the spin button
# costs the bet once the reels have stopped, and holding Space past the hold time starts
# auto-spin, whose spins go on after the key is let go. The balance is read from the save file.
set -euo pipefail
slots="$1"
save_tool="$2"
source "$(dirname "$0")/xvfb.sh"

coins() { "$save_tool" show "$work/data/settings.dat" 2>/dev/null | sed -n 's/^ *"coins": \([-0-9.e+]*\),\{0,1\}$/\1/p'; }
fail() { echo "FAIL: $*"; cat "$work/out"; exit 1; }

# A first headless run draws the machine's art into the data folder's cache, so the window
# opens on a machine that is ready at once.
# Played where no consent form is asked for, so it covers nothing this test clicks.
mkdir -p "$work/data" && printf '{"consent": {"region": "Other"}}\n' >"$work/data/sandbox.json"
"$slots" --headless --scene CrownSlots --frames 2 --data-dir "$work/data" >"$work/out" 2>&1 || fail "the headless run failed"
# A player well up the levels, so that no level-up alert covers the spin button meanwhile.
"$save_tool" show "$work/data/settings.dat" | sed 's/^\( *"level": \)1,/\130,/' | "$save_tool" write "$work/data/settings.dat" \
    || fail "could not raise the level in the save file"
"$slots" --scene CrownSlots --data-dir "$work/data" >"$work/out" 2>&1 &
slots_pid=$!
cleanup_pids="$slots_pid $cleanup_pids"
window=""
for _ in $(seq 500); do
    window="$(xdotool search --onlyvisible --pid "$slots_pid" 2>/dev/null | head -n1 || true)"
    [ -n "$window" ] && [ -s "$work/data/settings.dat" ] && break
    kill -0 "$slots_pid" 2>/dev/null || fail "slots ended before its window showed"
    sleep 0.05
done
[ -n "$window" ] || fail "no window"
sleep 1.5
eval "$(xdotool getwindowgeometry --shell "$window")"
before="$(coins)"
[ -n "$before" ] || fail "no balance in the save file"

# The spin button's centre in the 1080 x 1920 layout is (790, 1710) from the top left.
xdotool mousemove --window "$window" $((WIDTH * 790 / 1080)) $((HEIGHT * 1710 / 1920)) click 1
sleep 4
after="$(coins)"
# The lowest bet is the machine's minimum bet, read from its table.
table="$(dirname "$0")/../../content/machines/CrownSlots.json"
bet="$(sed -n 's/^ *"minBet": *\([0-9]*\).*/\1/p' "$table")"
[ -n "$bet" ] || fail "no minBet in $table"
expected="$(awk -v b="$before" -v bet="$bet" 'BEGIN { print b - bet }')"
[ "$after" = "$expected" ] || fail "the balance went from $before to $after, not to $expected"
echo "a click on spin took the bet: $before -> $after"

# Hold Space past the hold time (1.1 s), then let go: auto-spin keeps spinning.
# A first spin that won big is greeted full-screen: two taps close it (on the reels they do nothing).
for _ in 1 2; do
    xdotool mousemove --window "$window" $((WIDTH * 540 / 1080)) $((HEIGHT * 700 / 1920)) click 1
    sleep 0.4
done
sleep 0.5
xdotool windowfocus --sync "$window" 2>/dev/null || true
xset r off 2>/dev/null || true
xdotool keydown space
sleep 1.6
xdotool keyup space
# A spin lasts about 3 s plus one second per winning line shown, and a loaded machine draws
# fewer frames, so wait up to 40 s for two changes of the balance (two paid spins after the
# release: the first proves auto-spin started, the second that it repeats).
changes=0
last="$(coins)"
for _ in $(seq 160); do
    sleep 0.25
    now="$(coins)"
    if [ -n "$now" ] && [ "$now" != "$last" ]; then
        changes=$((changes + 1))
        last="$now"
    fi
    [ "$changes" -ge 2 ] && break
done
[ "$changes" -ge 2 ] || fail "the balance changed $changes times in 40 s of auto-spin; spins do not repeat"
echo "auto-spin repeated: the balance changed $changes times"
kill "$slots_pid"
wait "$slots_pid" || true
