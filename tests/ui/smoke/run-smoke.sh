#!/bin/sh
# The tracker as a person meets it on an X11 desktop: the real executable on a private Xvfb
# server with a window manager, driven with the pointer through xdotool. The window is found,
# dragged by its title-bar row, put away with the close dot and brought back: once with no
# system tray (the close dot minimises, the window manager restores it) and once with a tray
# (the close dot hides, a click on the tray icon shows it again). A screenshot of the whole
# screen is kept at each step.
#
# Usage: run-smoke.sh <tracker executable> <screenshot folder>
# Meant to run inside tests/run-isolated.sh (temporary HOME, private session bus).
set -eu

app=$1
shots=$2

step="setup"
log() { echo "smoke: $*"; }
fail() {
    echo "smoke: FAILED at step '$step': $*" >&2
    for file in "${phase_dir:-/nonexistent}/tracker.log" "${phase_dir:-/nonexistent}/cwd/logFile.txt"; do
        if [ -s "$file" ]; then
            echo "--- $file (last lines)" >&2
            tail -n 30 "$file" >&2
        fi
    done
    exit 1
}
begin() {
    step=$1
    log "$step"
}

for tool in Xvfb openbox trayer xdotool xprop xwininfo import; do
    command -v "$tool" >/dev/null 2>&1 ||
        fail "$tool is not installed (tools/install-deps.sh installs it)"
done
[ -x "$app" ] || fail "no executable at $app"

work=$(mktemp -d "${TMPDIR:-/tmp}/corvane-smoke.XXXXXX")
pids=""
cleanup() {
    # Only what this script started, newest first, each by its own id.
    for pid in $pids; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM
started() { pids="$1 $pids"; }
stop() {
    kill "$1" 2>/dev/null || true
    wait "$1" 2>/dev/null || true
    pids=$(echo " $pids " | sed "s/ $1 / /")
}

# Runs the command until it succeeds, every 50 ms, for at most $1 seconds.
wait_for() {
    limit=$1
    shift
    deadline=$(($(date +%s) + limit))
    while ! "$@"; do
        [ "$(date +%s)" -lt "$deadline" ] || return 1
        sleep 0.05
    done
}

shot_count=0
screenshot() {
    shot_count=$((shot_count + 1))
    name=$(printf '%02d-%s.png' "$shot_count" "$1")
    import -window root "$shots/$name" || fail "could not take the screenshot $name"
}

# Geometry of window $1 as X, Y, WIDTH, HEIGHT (screen coordinates).
geometry() {
    eval "$(xdotool getwindowgeometry --shell "$1" 2>/dev/null | grep -E '^(X|Y|WIDTH|HEIGHT)=[0-9-]+$')"
}
map_state() { xwininfo -id "$1" 2>/dev/null | sed -n 's/^ *Map State: *//p'; }
is_viewable() { [ "$(map_state "$1")" = IsViewable ]; }
is_unmapped() { [ "$(map_state "$1")" = IsUnMapped ]; }
# A closed window is unmapped or, once Qt has let go of it, gone.
is_closed() { state=$(map_state "$1"); [ -z "$state" ] || [ "$state" = IsUnMapped ]; }
wm_state() { xprop -id "$1" WM_STATE 2>/dev/null | sed -n 's/^[[:space:]]*window state: *//p'; }
is_iconic() { [ "$(wm_state "$1")" = Iconic ]; }
# A window put away without a tray to come back from would be lost: hidden means unmapped and
# not merely iconic.
is_hidden() { is_unmapped "$1" && ! is_iconic "$1"; }
is_at() {
    geometry "$1"
    [ "$X" -eq "$2" ] && [ "$Y" -eq "$3" ]
}
# The first screen after the splash: shown, no longer the splash's size, and its geometry the
# same over six polls in a row (the tracker moves and resizes it while it switches screens).
last_geometry=""
same_polls=0
is_past_splash() {
    is_viewable "$1" || return 1
    geometry "$1"
    if [ "$WIDTH" -eq 430 ] && [ "$HEIGHT" -eq 450 ]; then
        return 1
    fi
    if [ "$X,$Y,$WIDTH,$HEIGHT" = "$last_geometry" ]; then
        same_polls=$((same_polls + 1))
    else
        last_geometry="$X,$Y,$WIDTH,$HEIGHT"
        same_polls=0
    fi
    [ "$same_polls" -ge 6 ]
}

screen_w=1920
screen_h=1080
mkdir -p "$shots"
rm -f "$shots"/*.png

begin "start the X server"
Xvfb -displayfd 3 -nolisten tcp -screen 0 "${screen_w}x${screen_h}x24" \
    3>"$work/display" >"$work/xvfb.log" 2>&1 &
started $!
has_display() { [ "$(wc -l <"$work/display" 2>/dev/null)" -ge 1 ]; }
wait_for 20 has_display || fail "Xvfb did not report a display: $(tail -n 3 "$work/xvfb.log")"
DISPLAY=":$(head -n 1 "$work/display")"
export DISPLAY
log "display $DISPLAY"

begin "start the window manager"
# On a busy machine its first connection to the just-started server now and then fails ("Failed
# to open the display") and it ends at once: it is started again.
wm_pid=""
wm_starts=0
start_wm() {
    wm_starts=$((wm_starts + 1))
    openbox --sm-disable >>"$work/openbox.log" 2>&1 &
    wm_pid=$!
    started "$wm_pid"
}
has_wm() {
    if ! kill -0 "$wm_pid" 2>/dev/null && [ "$wm_starts" -lt 5 ]; then
        stop "$wm_pid"
        start_wm
    fi
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'
}
start_wm
wait_for 30 has_wm || fail "openbox did not come up: $(tail -n 3 "$work/openbox.log")"

# Starts the tracker in a fresh home of its own: its first start, splash then the first screen.
# Sets app_pid and wid (the main window).
start_tracker() {
    phase_dir="$work/$1"
    mkdir -p "$phase_dir/home/.local/share" "$phase_dir/home/.config" "$phase_dir/home/.cache" \
        "$phase_dir/cwd"
    begin "$1: start the tracker"
    (
        cd "$phase_dir/cwd"
        HOME="$phase_dir/home" XDG_DATA_HOME="$phase_dir/home/.local/share" \
            XDG_CONFIG_HOME="$phase_dir/home/.config" XDG_CACHE_HOME="$phase_dir/home/.cache" \
            XDG_SESSION_TYPE=x11 QT_QPA_PLATFORM=xcb exec "$app"
    ) >"$phase_dir/tracker.log" 2>&1 &
    app_pid=$!
    started "$app_pid"

    begin "$1: find the main window"
    found_window() {
        kill -0 "$app_pid" 2>/dev/null || fail "the tracker ended"
        wid=$(xdotool search --all --onlyvisible --pid "$app_pid" --name '^Corvane Time Tracker$' 2>/dev/null | head -n 1)
        [ -n "$wid" ]
    }
    wait_for 30 found_window || fail "no visible window titled \"Corvane Time Tracker\""
    log "window $wid, pid $(xprop -id "$wid" _NET_WM_PID | sed 's/.*= //')"
    screenshot "$1-splash"

    begin "$1: wait for the first screen after the splash"
    last_geometry=""
    same_polls=0
    wait_for 30 is_past_splash "$wid" ||
        fail "the window did not settle on the first screen (last at $last_geometry)"
    geometry "$wid"
    log "first screen at $X,$Y size ${WIDTH}x$HEIGHT"
    if [ "$X" -ne $(((screen_w - WIDTH) / 2)) ] || [ "$Y" -ne $(((screen_h - HEIGHT) / 2)) ]; then
        log "note: the first screen is not centred on the screen"
    fi
    screenshot "$1-first-screen"
}

# The close dot: 14 px from the left plus half its 12 px, on the row's centre line (zoom 1).
dot_x() { geometry "$wid"; echo $((X + 20)); }
dot_y() { geometry "$wid"; echo $((Y + 19)); }
# The dot's own colour at its centre: nothing lies over it.
dot_visible() {
    import -window root -crop "1x1+$(dot_x)+$(dot_y)" -depth 8 txt:- 2>/dev/null | grep -qi '#FF6157'
}

# Without a service to reach the tracker is offline, and on a narrow screen the offline strip
# lies over the title-bar row and its dots; a click on the strip puts it away, as a person does.
# The tracker starts with no service to reach, so the lost-connection notice (430 x 290, on top
# of everything) comes up; a person puts it away with "Work Off-Line".
offline_notice() {
    for candidate in $(xdotool search --onlyvisible --pid "$app_pid" 2>/dev/null); do
        [ "$candidate" = "$wid" ] && continue
        geometry "$candidate"
        if [ "$WIDTH" -eq 430 ] && [ "$HEIGHT" -eq 290 ]; then
            notice=$candidate
            return 0
        fi
    done
    return 1
}
dismiss_offline_notice() {
    begin "$1: work off-line"
    wait_for 10 offline_notice || fail "the lost-connection notice did not come up"
    geometry "$notice"
    screenshot "$1-offline-notice"
    xdotool mousemove $((X + 215)) $((Y + 225)) click 1
    wait_for 10 is_closed "$notice" || fail "the notice is still $(map_state "$notice")"
}

uncover_title_bar() {
    dismiss_offline_notice "$1"
    begin "$1: uncover the title bar"
    dot_visible && return 0
    log "something lies over the close dot (the offline strip): clicking it away"
    xdotool mousemove "$(dot_x)" "$(dot_y)" click 1
    wait_for 10 dot_visible || fail "the close dot stays covered after a click on what lies over it"
    screenshot "$1-title-bar-uncovered"
}

# Drags the window by its title-bar row, away from the dots on its left, by (+200, +150).
drag_by_title_bar() {
    begin "$1: drag by the title bar"
    geometry "$wid"
    from_x=$X
    from_y=$Y
    press_x=$((X + 150))
    press_y=$((Y + 19))
    xdotool mousemove "$press_x" "$press_y"
    xdotool mousedown 1
    for i in 1 2 3 4 5; do
        xdotool mousemove $((press_x + 40 * i)) $((press_y + 30 * i))
    done
    xdotool mouseup 1
    moved_x=$((from_x + 200))
    moved_y=$((from_y + 150))
    if ! wait_for 10 is_at "$wid" "$moved_x" "$moved_y"; then
        geometry "$wid"
        fail "window at $X,$Y after the drag, expected $moved_x,$moved_y"
    fi
    screenshot "$1-dragged"
}

click_close_dot() {
    begin "$1: click the close dot"
    dot_visible || fail "the close dot is not visible"
    xdotool mousemove "$(dot_x)" "$(dot_y)" click 1
}

# Without a tray nothing could bring a hidden window back, so the close dot minimises, and the
# window manager restores the window on an activation request.
start_tracker no-tray
uncover_title_bar no-tray
drag_by_title_bar no-tray
click_close_dot no-tray
begin "no-tray: the close dot minimises"
wait_for 10 is_iconic "$wid" || fail "window state is '$(wm_state "$wid")', expected Iconic"
is_unmapped "$wid" || fail "the minimised window is still $(map_state "$wid")"
screenshot no-tray-minimised
begin "no-tray: restore through the window manager"
xdotool windowactivate "$wid"
wait_for 10 is_viewable "$wid" || fail "window is $(map_state "$wid") after the activation request"
is_at "$wid" "$moved_x" "$moved_y" || fail "restored at $X,$Y, expected $moved_x,$moved_y"
screenshot no-tray-restored
stop "$app_pid"

begin "start the system tray"
trayer --edge bottom --align right --widthtype request --height 24 --SetDockType true \
    >"$work/trayer.log" 2>&1 &
started $!
has_tray() { xdotool search --classname trayer >/dev/null 2>&1; }
wait_for 20 has_tray || fail "trayer did not come up: $(tail -n 3 "$work/trayer.log")"

# With a tray the close dot hides the window; the tray icon brings it back where it was.
start_tracker tray
begin "tray: find the tray icon"
# The icon is a window of the tracker's own, embedded into the tray's window.
tray_icon() {
    icon=""
    for w in $(xdotool search --onlyvisible --pid "$app_pid" 2>/dev/null); do
        [ "$w" = "$wid" ] && continue
        is_viewable "$w" || continue
        geometry "$w"
        # The tray sits on the bottom edge, 24 px high.
        if [ "$Y" -ge $((screen_h - 24)) ]; then
            icon=$w
            return 0
        fi
    done
    return 1
}
wait_for 20 tray_icon || fail "no tray icon of the tracker in the tray"
log "tray icon $icon"
uncover_title_bar tray
drag_by_title_bar tray
click_close_dot tray
begin "tray: the close dot hides"
wait_for 10 is_hidden "$wid" ||
    fail "window is $(map_state "$wid") in state '$(wm_state "$wid")', expected hidden"
screenshot tray-hidden
begin "tray: bring back through the tray icon"
xdotool mousemove --window "$icon" 8 8 click 1
wait_for 10 is_viewable "$wid" || fail "window is $(map_state "$wid") after the tray icon click"
wait_for 10 is_at "$wid" "$moved_x" "$moved_y" || fail "shown at $X,$Y, expected $moved_x,$moved_y"
screenshot tray-shown

# One tracker per account: a second start brings the running one's window back and exits.
click_close_dot tray-second-start
wait_for 10 is_hidden "$wid" || fail "window is $(map_state "$wid"), expected hidden"
begin "tray: a second start shows the running tracker"
mkdir -p "$phase_dir/second-cwd"
second_status=0
(
    cd "$phase_dir/second-cwd"
    HOME="$phase_dir/home" XDG_DATA_HOME="$phase_dir/home/.local/share" \
        XDG_CONFIG_HOME="$phase_dir/home/.config" XDG_CACHE_HOME="$phase_dir/home/.cache" \
        XDG_SESSION_TYPE=x11 QT_QPA_PLATFORM=xcb exec timeout 60 "$app"
) >"$phase_dir/second.log" 2>&1 || second_status=$?
[ "$second_status" -eq 0 ] || fail "the second start ended with $second_status"
kill -0 "$app_pid" 2>/dev/null || fail "the running tracker ended"
wait_for 10 is_viewable "$wid" || fail "window is $(map_state "$wid") after the second start"
screenshot tray-second-start
stop "$app_pid"

step="done"
log "passed; screenshots in $shots"
