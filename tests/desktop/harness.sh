# What every window test's library shares, for the Linux clock and for
# tockel.exe under Wine alike: the processes a test starts and their orderly
# end, its scratch directory, the verdicts, waiting by polling with a
# deadline, and asking the X server about windows. The library that sources this sets TEST_NAME first, and may define
# _before_cleanup to stop what only it knows of (such as a Wine prefix's
# server) before the processes are ended.

_started=()  # pids, in start order
_tmp=$(mktemp -d "/tmp/tockel-${TEST_NAME}.XXXXXX")

_cleanup() {
  local status=$? i
  # A key left down would reach the next window that takes the focus.
  if [ "$status" -eq 0 ] && [ -n "${DISPLAY:-}" ] && ! _no_key_down; then
    echo "FAIL: $TEST_NAME: keys left down: $(_keys_down | tr '\n' ' ')" >&2
    status=1
  fi
  if declare -F _before_cleanup >/dev/null; then _before_cleanup; fi
  for ((i = ${#_started[@]} - 1; i >= 0; i--)); do
    kill "${_started[i]}" 2>/dev/null || true
  done
  for ((i = ${#_started[@]} - 1; i >= 0; i--)); do
    # A process that ignores TERM gets two seconds, then KILL.
    for _ in $(seq 40); do kill -0 "${_started[i]}" 2>/dev/null || break; sleep 0.05; done
    kill -KILL "${_started[i]}" 2>/dev/null || true
    wait "${_started[i]}" 2>/dev/null || true
  done
  if [ "$status" -ne 0 ] && [ -f "$_tmp/tockel.log" ]; then
    echo "--- the clock's output" >&2
    cat "$_tmp/tockel.log" >&2
  fi
  rm -rf "$_tmp"
  exit "$status"
}
trap _cleanup EXIT

_harness_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
_keys_down() { python3 "$_harness_dir/keys_down.py"; }
# The releases of the last keys may still be on their way. A display that
# no longer answers holds no keys either.
_no_key_down() { wait_for 2 _keys_not_held; }
_keys_not_held() {
  local status=0
  _keys_down >/dev/null 2>&1 || status=$?
  [ "$status" -ne 1 ]
}

fail() {
  echo "FAIL: $TEST_NAME: $*" >&2
  exit 1
}

pass() { echo "ok: $*"; }

# The time now in milliseconds.
_now_ms() { echo $(($(date +%s%N) / 1000000)); }

# wait_for SECONDS COMMAND...: runs COMMAND every 50 ms until it succeeds;
# returns 1 when SECONDS have passed without success.
wait_for() {
  local deadline=$(($(_now_ms) + ${1} * 1000))
  shift
  until "$@" >/dev/null 2>&1; do
    [ "$(_now_ms)" -lt "$deadline" ] || return 1
    sleep 0.05
  done
}

# launch_clock SECONDS COMMAND...: starts the clock with COMMAND, waits up to
# SECONDS for its window (clock_window, which each library defines) and then
# until it is mapped; sets TOCKEL_PID and CLOCK (the X window id, decimal).
launch_clock() {
  local seconds=$1
  shift
  "$@" >>"$_tmp/tockel.log" 2>&1 &
  TOCKEL_PID=$!
  _started+=("$TOCKEL_PID")
  wait_for "$seconds" clock_window || fail "no clock window"
  CLOCK=$(clock_window)
  wait_for 10 _viewable "$CLOCK" || fail "clock window never mapped"
}

# await_clock_exit SECONDS WHAT: waits up to SECONDS until the clock has
# ended, with status 0.
await_clock_exit() {
  wait_for "$1" _gone "$TOCKEL_PID" || fail "the clock did not end $2"
  local status=0 i
  wait "$TOCKEL_PID" || status=$?
  # Reaped: its number may now belong to someone else, so forget it.
  for i in "${!_started[@]}"; do
    [ "${_started[i]}" = "$TOCKEL_PID" ] && unset '_started[i]'
  done
  _started=("${_started[@]}")
  [ "$status" -eq 0 ] || fail "the clock ended $2 with status $status"
}

# What the X server says of windows, the same for either clock.

_gone() { ! kill -0 "$1" 2>/dev/null; }

_viewable() { xwininfo -id "$1" | grep -q 'Map State: IsViewable'; }

# geometry ID: sets X, Y, WIDTH, HEIGHT (screen position of the client area).
geometry() {
  local X0= Y0= WIDTH0= HEIGHT0=  # empty, not unset, when the window has gone
  eval "$(xdotool getwindowgeometry --shell "$1" | sed -n 's/^\(X\|Y\|WIDTH\|HEIGHT\)=\([0-9-]*\)$/\10=\2/p')"
  X=$X0 Y=$Y0 WIDTH=$WIDTH0 HEIGHT=$HEIGHT0
}

# geometry_is ID X Y W H: the window has exactly this geometry now.
geometry_is() {
  geometry "$1"
  [ "$X $Y $WIDTH $HEIGHT" = "$2 $3 $4 $5" ]
}

# pixel X Y: the screen's colour at (X, Y) as "r g b" (0..255).
pixel() {
  import -silent -window root -crop "1x1+$1+$2" -depth 8 txt:- 2>/dev/null |
    sed -n 's/.*(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1 \2 \3/p' | head -n 1
}

# window_under X Y: the id (decimal) of the top-level client window under the
# pointer after moving it to (X, Y).
window_under() {
  xdotool mousemove "$1" "$2"
  local WINDOW
  eval "$(xdotool getmouselocation --shell | grep '^WINDOW=')"
  echo "$WINDOW"
}

# prop ID NAME: the value of a window property as xprop prints it.
prop() { xprop -id "$1" "$2"; }

_compositor_ready() { xwininfo -root -children | grep -q '"xcompmgr"'; }

_wm_ready() {
  xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id' &&
    xwininfo -root -tree | grep -q '"SystemTray"'
}
