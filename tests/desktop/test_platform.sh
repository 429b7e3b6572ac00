#!/usr/bin/env bash
# Which display the clock takes: with no display at all, one message and
# status 1 (not Qt's abort); on a Wayland session with Xwayland (weston's
# headless backend) it comes up on Xwayland with its shape, although the
# native Wayland platform plugin is installed; on Wayland alone it runs and
# says in one line what that desktop cannot do.
source "$(dirname "$0")/lib.sh"
unset QT_QPA_PLATFORM DISPLAY

# No display: our message and status 1.
status=0
"$TOCKEL" >"$_tmp/none.out" 2>"$_tmp/none.err" || status=$?
[ "$status" -eq 1 ] || fail "with no display the status is $status, not 1"
grep -q 'neither DISPLAY nor WAYLAND_DISPLAY is set' "$_tmp/none.err" || fail "no-display message: $(cat "$_tmp/none.err")"
[ "$(wc -l <"$_tmp/none.err")" -eq 1 ] || fail "more than one line without a display: $(cat "$_tmp/none.err")"
pass "no display: one line and status 1"

# A display that does not answer counts as none.
status=0
DISPLAY=:999 "$TOCKEL" >/dev/null 2>"$_tmp/bad.err" || status=$?
[ "$status" -eq 1 ] && grep -q 'cannot connect to the X display ":999"' "$_tmp/bad.err" ||
  fail "unreachable display: status $status, $(cat "$_tmp/bad.err")"
pass "an unreachable X display: one line and status 1"

# start_weston [--xwayland]: a headless Wayland compositor on its own socket.
start_weston() {
  WAYLAND_DISPLAY="tockel-test-$$"
  export WAYLAND_DISPLAY
  weston --backend=headless-backend.so --socket="$WAYLAND_DISPLAY" --width=1024 --height=768 --idle-time=0 "$@" \
    >"$_tmp/weston.log" 2>&1 &
  _started+=($!)
  wait_for 10 test -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" || fail "weston did not start: $(cat "$_tmp/weston.log")"
}

command -v weston >/dev/null || fail "weston is not installed (scripts/setup.sh installs it)"
start_weston --xwayland
xwayland_display() { sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$_tmp/weston.log" | grep .; }
wait_for 10 xwayland_display || fail "weston started no Xwayland: $(cat "$_tmp/weston.log")"
DISPLAY=$(xwayland_display)
export DISPLAY
"$TOCKEL" >>"$_tmp/tockel.log" 2>&1 &
TOCKEL_PID=$!
_started+=("$TOCKEL_PID")
wait_for 20 clock_window || fail "no clock window on Xwayland"
CLOCK=$(clock_window)
wait_for 10 _viewable "$CLOCK" || fail "the clock window on Xwayland never mapped"
shaped() { xwininfo -shape -id "$CLOCK" | grep -q 'Window shape extents: *[0-9]'; }
wait_for 5 shaped || fail "the clock on Xwayland has no shape: $(xwininfo -shape -id "$CLOCK")"
extents=$(xwininfo -shape -id "$CLOCK" | sed -n 's/.*Window shape extents: *//p')
[ "$extents" != "239x239+0+0" ] || fail "the shape is the whole window"
! grep -q 'Wayland' "$_tmp/tockel.log" || fail "the clock thinks it is on native Wayland: $(cat "$_tmp/tockel.log")"
pass "Wayland with Xwayland: the clock is an X window with its shape ($extents)"
kill "$TOCKEL_PID"
await_exit "on TERM under Xwayland"
mkdir -p "$(dirname "$SETTINGS")"

# Wayland alone: the native platform, one line on what it cannot do; the
# stored position, which that desktop neither honours nor reports, is kept.
unset DISPLAY
printf '[Tockel]\nversion=110\nwidth=239\nheight=239\nleft=100\ntop=120\nAlphaBlendValue=150\ntimecolor=1\nShowTime=0\nontop=0\n' >"$SETTINGS"
"$TOCKEL" >"$_tmp/native.log" 2>&1 &
TOCKEL_PID=$!
_started+=("$TOCKEL_PID")
says_limits() { grep -q 'cannot keep the clock on top' "$_tmp/native.log"; }
wait_for 15 says_limits || fail "no line on native Wayland's limits: $(cat "$_tmp/native.log")"
sleep 0.5
kill -0 "$TOCKEL_PID" || fail "the clock ended on native Wayland: $(cat "$_tmp/native.log")"
[ "$(grep -c . "$_tmp/native.log")" -eq 1 ] || fail "more than one line on native Wayland: $(cat "$_tmp/native.log")"
kill "$TOCKEL_PID"
await_exit "on TERM on native Wayland"
grep -qx 'left=100' "$SETTINGS" && grep -qx 'top=120' "$SETTINGS" ||
  fail "native Wayland lost the stored position: $(cat "$SETTINGS")"
pass "Wayland alone: the clock runs, says in one line what it cannot do, and keeps its stored position"
