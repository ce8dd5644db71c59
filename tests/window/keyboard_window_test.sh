#!/usr/bin/env bash
# A round played by keyboard alone in a real window on a fresh Xvfb display (no click at all):
# in the lobby Tab shows the focus on Ruby Crown's PLAY and Enter opens the machine; there the
# focus starts on Spin and Enter spins (the bet leaves the bank in the save); Tab walks to the
# paytable's button and Enter opens the paytable, whose Close takes the focus; Escape closes it
# and gives the focus back to its button; Escape goes back to the lobby. The log follows the
# focus ("[Focus] <path>"). Then the window: F11 and Alt+Enter switch full screen and back, and
# the next start opens where the last one ended (in full screen, then at its place again), while
# a kept place off the display opens on it. A window manager runs, as on a desktop: full screen
# is its to grant, and it frames the window.
set -euo pipefail
slots="$1"
save_tool="$2"
source "$(dirname "$0")/window.sh"

command -v openbox >/dev/null || fail "openbox is not installed (tools/install-deps.sh installs it)"
openbox --sm-disable >"$work/wm.log" 2>&1 &
cleanup_pids="$cleanup_pids $!"
# A window mapped before the manager runs is never framed: wait for its check window.
wm_runs() { xdotool search --classname openbox >/dev/null 2>&1; }
wait_for 30 wm_runs || fail "openbox did not start: $(cat "$work/wm.log")"

# focused PATTERN: whether the focus moved to a control whose path matches PATTERN since the mark.
focused() { tail -n "+$((log_mark + 1))" "$out" | grep -qE "\[Focus\] $1\$"; }
await_focus() { wait_for "${2:-30}" focused "$1" || fail "the focus did not reach $1 within ${2:-30} s"; }
# shot NAME: with SHOTS_DIR set, the window as a player sees it (once it has drawn what changed).
shot() { [ -z "${SHOTS_DIR:-}" ] || { sleep 0.8 && mkdir -p "$SHOTS_DIR" && import -window "$window" "$SHOTS_DIR/keyboard_$1.png"; }; }
geometry() { xdotool getwindowgeometry --shell "$window" | sed -n 's/^\(X\|Y\|WIDTH\|HEIGHT\)=//p' | paste -sd' '; }
size() { xdotool getwindowgeometry --shell "$window" | sed -n 's/^\(WIDTH\|HEIGHT\)=//p' | paste -sd' '; }
size_is() { [ "$(size)" = "$1" ]; }
geometry_is() { [ "$(geometry)" = "$1" ]; }
# toggle KEY: presses the window's key and waits for the backend to say it switched.
toggle() {
    mark_log
    key "$1"
    await "Full screen" 20
}

sandbox '{"consent": {"region": "Other"}}'
export SLOTS_NO_PROMO=1
start_game
await_scene GameLobby

key Tab
await_focus '.*/RubyCrown/Play'
shot lobby
before="$(coins)"
mark_log
key Return
await "[RCReels] The reels are ready" 120
await_focus '.*/Spin'
echo "lobby: Tab showed the focus on Ruby Crown's PLAY, Enter opened the machine, where the focus is on Spin"
mark_log
key Return
await "[RCReels] The spin ended" 60
wait_for 30 coins_not "$before" || fail "Enter on Spin took no bet (coins $(coins))"
echo "Enter on Spin spun: the bank went $before -> $(coins)"
shot spun

# Tab walks the controls in reading order to the paytable's button, the top bar's "i".
reached=""
for _ in $(seq 20); do
    mark_log
    key Tab
    wait_for 5 focused '.*' || fail "Tab moved no focus"
    if focused '.*/TopPanel/Info'; then
        reached=yes
        break
    fi
done
[ -n "$reached" ] || fail "Tab never reached the paytable's button"
mark_log
key Return
await_focus '.*/Info/Board/Close'
shot paytable
echo "Tab reached the paytable's button, Enter opened the paytable and its Close took the focus"
mark_log
key Escape
await_focus '.*/TopPanel/Info'
echo "Escape closed the paytable and the focus went back to its button"
mark_log
key Escape
await_scene GameLobby
await_focus '.*/RubyCrown/Play'
shot home
echo "Escape went back to the lobby, the focus on Ruby Crown's PLAY"

# Full screen and back, by either key.
placed="$(geometry)"
screen="$(xdotool getdisplaygeometry)"
toggle F11
wait_for 10 size_is "$screen" || fail "F11 did not fill the screen ($screen): $(geometry)"
shot fullscreen
toggle F11
wait_for 10 geometry_is "$placed" || fail "F11 again did not bring the window back to $placed: $(geometry)"
toggle alt+Return
wait_for 10 size_is "$screen" || fail "Alt+Enter did not fill the screen: $(geometry)"
echo "F11 and Alt+Enter switch full screen ($screen) and back to $placed"
stop_game
grep -qx 'fullscreen=1' "$data/window.ini" || fail "the end did not keep full screen: $(cat "$data/window.ini")"

start_game
await_scene GameLobby
wait_for 10 size_is "$screen" || fail "the next start did not open in full screen: $(geometry)"
toggle F11
wait_for 10 geometry_is "$placed" || fail "out of full screen the window is not at its kept place $placed: $(geometry)"
echo "the next start opened in full screen, and F11 put it back at $placed"
stop_game
start_game
await_scene GameLobby
wait_for 10 geometry_is "$placed" || fail "a start out of full screen did not open at $placed: $(geometry)"
echo "and the start after opened at $placed again"
stop_game

printf 'x=50000\ny=-9000\nwidth=400\nheight=700\nfullscreen=0\n' >"$data/window.ini"
start_game
await_scene GameLobby
read -r screen_w screen_h <<<"$screen"
on_display() {
    eval "$(xdotool getwindowgeometry --shell "$window")"
    [ "$WIDTH" = 400 ] && [ "$HEIGHT" = 700 ] && [ "$X" -ge 0 ] && [ "$Y" -ge 0 ] \
        && [ $((X + WIDTH)) -le "$screen_w" ] && [ $((Y + HEIGHT)) -le "$screen_h" ]
}
wait_for 10 on_display || fail "a kept place off the display did not open a 400 x 700 window on it: $(geometry)"
echo "a kept place off the display opened the window on it: $(geometry)"
stop_game
