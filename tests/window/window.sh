# Sourced by the window tests. Makes a scratch folder `$work`, starts Xvfb on a free display and
# points DISPLAY at it, and gives the tests one set of helpers: start the game and find its
# window, click in the coordinates of the 1080 x 1920 layout, read the save file, and wait for a
# condition (a log line, a window, a file, a figure in the save) instead of a fixed time. Each
# wait is generous, so the tests hold on a machine at a load of 40 and more; on a quiet one they
# go on as soon as the condition holds. WAIT_SCALE (a whole number, 1 by default) stretches
# every wait further.
#
# On exit the processes in `$cleanup_pids` are stopped and the folder goes. Exits 77 (skipped)
# only when Xvfb itself can not start.
work="$(mktemp -d)"
cleanup_pids=""
cleanup() {
    for pid in $cleanup_pids; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT
wait_scale="${WAIT_SCALE:-1}"

for tool in Xvfb xdotool; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed (tools/install-deps.sh installs it)"; exit 1; }
done

# -displayfd makes Xvfb pick a free display and write its number. -noreset: without it the server
# resets when its last client goes, and a game started again in that moment finds no display
# ("x11 not available").
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.log" &
cleanup_pids="${cleanup_pids:-} $!"
xvfb_pid=$!
for _ in $(seq $((600 * wait_scale))); do
    [ -s "$work/display" ] && break
    if ! kill -0 "$xvfb_pid" 2>/dev/null; then
        echo "SKIP: Xvfb could not start:"; cat "$work/xvfb.log"; exit 77
    fi
    sleep 0.05
done
[ -s "$work/display" ] || { echo "SKIP: Xvfb did not report a display in $((30 * wait_scale)) s"; exit 77; }
export DISPLAY=":$(head -n1 "$work/display")"
# A real X11 window, whatever the calling environment asked of SDL; no sound card needed.
export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy

# The game's data folder and its output (standard output and the log on standard error).
data="$work/data"
out="$work/out"
slots_pid=""
window=""

fail() {
    echo "FAIL: $*"
    [ -f "$out" ] && cat "$out"
    exit 1
}
# Fails once the game that `start_game` started has ended.
alive() { [ -z "$slots_pid" ] || kill -0 "$slots_pid" 2>/dev/null || fail "slots ended"; }

# wait_for SECONDS COMMAND...: runs COMMAND every 0.1 s until it succeeds (0) or SECONDS (times
# WAIT_SCALE) have passed (1). Fails at once if the game ends meanwhile.
wait_for() {
    local deadline=$((SECONDS + $1 * wait_scale))
    shift
    while :; do
        "$@" && return 0
        alive
        [ "$SECONDS" -lt "$deadline" ] || return 1
        sleep 0.1
    done
}

# The log is read from a mark on: `mark_log` sets it at the end of what the game wrote so far,
# so a line that came before (an earlier spin's, say) does not answer a later wait.
log_mark=0
mark_log() { log_mark="$(wc -l <"$out")"; }
# logged TEXT: whether the game wrote TEXT (a fixed string) since the mark.
logged() { tail -n "+$((log_mark + 1))" "$out" | grep -qF -- "$1"; }
# await TEXT [SECONDS]: waits for TEXT in the log since the mark (60 s by default).
await() { wait_for "${2:-60}" logged "$1" || fail "no \"$1\" in the log within ${2:-60} s"; }

# The bank and any field of the save file, read with the save tool.
save() { "$save_tool" show "$data/settings.dat" 2>/dev/null; }
field() { save | sed -n "s/^ *\"$1\": \(.*\)$/\1/p" | sed 's/,$//'; }
coins() { field coins; }
is() { [ "$(field "$1")" = "$2" ]; }
coins_are() { [ "$(coins)" = "$1" ]; }
coins_not() { local now; now="$(coins)"; [ -n "$now" ] && [ "$now" != "$1" ]; }

# sandbox JSON: what the platform services of the data folder answer (consent region, ads).
sandbox() { mkdir -p "$data" && printf '%s\n' "$1" >"$data/sandbox.json"; }
# prepare_player SCENE [COINS]: a headless run draws SCENE's art into the data folder's cache,
# so a window opens on a machine that is ready at once; then the player is raised to level 30,
# so that no level-up alert covers the screen meanwhile, and given COINS if asked.
prepare_player() {
    "$slots" --headless --scene "$1" --frames 2 --data-dir "$data" >"$out" 2>&1 || fail "the headless run failed"
    local edit=(-e 's/^\( *"level": \)1,/\130,/')
    [ -n "${2:-}" ] && edit+=(-e "s/^\( *\"coins\": \)[-0-9.e+]*,/\1$2,/")
    save | sed "${edit[@]}" | "$save_tool" write "$data/settings.dat" || fail "could not write the save file"
}

window_shown() {
    window="$(xdotool search --onlyvisible --pid "$slots_pid" 2>/dev/null | head -n1 || true)"
    [ -n "$window" ]
}
# start_game ARGS...: starts the game on the data folder with its log on, and waits for its
# window; sets `slots_pid`, `window`, WIDTH and HEIGHT, and marks the log at its start.
start_game() {
    log_mark=0
    "$slots" --log --data-dir "$data" "$@" >"$out" 2>&1 &
    slots_pid=$!
    cleanup_pids="$slots_pid $cleanup_pids"
    wait_for 120 window_shown || fail "no window within 120 s"
    eval "$(xdotool getwindowgeometry --shell "$window")"
    xdotool windowfocus --sync "$window" 2>/dev/null || true
}
# await_scene NAME: waits for the scene NAME to be loaded (and so taking input from its next frame).
await_scene() { await "[Scenes] $1 is loaded" 120; }
stop_game() {
    kill "$slots_pid" 2>/dev/null || true
    wait "$slots_pid" || true
    slots_pid=""
}

# click X Y: a quick click (press and release at once) at (X, Y) of the 1080 x 1920 layout,
# from the top left.
click() { xdotool mousemove --window "$window" $((WIDTH * $1 / 1080)) $((HEIGHT * $2 / 1920)) click 1; }
key() { xdotool key --window "$window" "$1"; }
# click_until SECONDS X Y COMMAND...: clicks (X, Y) until COMMAND holds, giving each click 2 s;
# for a button that takes clicks only once something not logged is over (a fade, say).
click_until() {
    local deadline=$((SECONDS + $1 * wait_scale)) x="$2" y="$3"
    shift 3
    while [ "$SECONDS" -lt "$deadline" ]; do
        click "$x" "$y"
        wait_for 2 "$@" && return 0
    done
    return 1
}
