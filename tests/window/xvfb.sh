# Sourced by the window tests: makes a scratch folder `$work`, starts Xvfb on a free display and
# points DISPLAY at it. On exit the processes in `$cleanup_pids` (a test adds its own) are
# stopped and the folder goes. Exits 77 (skipped) only when Xvfb itself can not start.
work="$(mktemp -d)"
cleanup_pids=""
cleanup() {
    for pid in $cleanup_pids; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT

for tool in Xvfb xdotool; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed (tools/install-deps.sh installs it)"; exit 1; }
done

# -displayfd makes Xvfb pick a free display and write its number.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
cleanup_pids="${cleanup_pids:-} $!"
xvfb_pid=$!
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    if ! kill -0 "$xvfb_pid" 2>/dev/null; then
        echo "SKIP: Xvfb could not start:"; cat "$work/xvfb.log"; exit 77
    fi
    sleep 0.05
done
[ -s "$work/display" ] || { echo "SKIP: Xvfb did not report a display in 5 s"; exit 77; }
export DISPLAY=":$(head -n1 "$work/display")"
# A real X11 window, whatever the calling environment asked of SDL; no sound card needed.
export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy
