# The desktops the window tests run the clock under, each as a Debian 12
# user gets it: the window manager, its compositor and its panel, on the
# test's own X server, with a session bus of its own where it wants one.
# Sourced after lib.sh; start_desktop NAME starts one and waits until it
# manages windows (and composites, where it does).

DESKTOPS=(xfwm4 kwin mutter marco muffin openbox i3)

# start_session_bus: a session bus for this test alone, ended with it.
start_session_bus() {
  local address="$_tmp/bus-address"
  dbus-daemon --session --nofork --nopidfile --print-address=3 3>"$address" 2>"$_tmp/dbus.log" &
  _started+=($!)
  wait_for 10 grep -q unix: "$address" || fail "no session bus: $(cat "$_tmp/dbus.log")"
  DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$address")
  export DBUS_SESSION_BUS_ADDRESS
}

# run_desktop NAME COMMAND...: one of the desktop's programs, ended with the test.
run_desktop() {
  local name=$1
  shift
  "$@" >"$_tmp/$name.log" 2>&1 &
  _started+=($!)
}

_wm_manages() { xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'; }
_composites() { "$SELECTION_OWNER" _NET_WM_CM_S0; }
_has_tray() { "$SELECTION_OWNER" _NET_SYSTEM_TRAY_S0; }

# start_desktop NAME: one of DESKTOPS on the running X server. Sets
# COMPOSITED to yes when a compositor blends the windows' opacity.
start_desktop() {
  [ -x "${SELECTION_OWNER:-}" ] || fail "SELECTION_OWNER names no program that reads a selection's owner"
  COMPOSITED=yes
  case "$1" in
    xfwm4)
      start_session_bus
      run_desktop xfwm4 xfwm4 --compositor=on
      run_desktop panel xfce4-panel
      ;;
    kwin)
      start_session_bus
      run_desktop kwin kwin_x11 --replace
      ;;
    mutter)
      start_session_bus
      run_desktop mutter mutter --x11 --replace --sm-disable
      ;;
    marco)
      start_session_bus
      run_desktop marco marco --replace --composite --sm-disable
      ;;
    muffin)
      start_session_bus
      run_desktop muffin muffin --replace --sm-disable
      ;;
    openbox)
      run_desktop openbox openbox
      run_desktop xcompmgr xcompmgr
      run_desktop tint2 tint2
      ;;
    i3)
      COMPOSITED=no
      printf '# i3 config file (v4)\nbar {\n}\n' >"$HOME/i3.config"
      run_desktop i3 i3 -c "$HOME/i3.config"
      ;;
    *) fail "no desktop named $1" ;;
  esac
  wait_for 20 _wm_manages || fail "$1 did not start: $(cat "$_tmp"/*.log)"
  if [ "$COMPOSITED" = yes ]; then
    wait_for 20 _composites || fail "$1 does not composite: $(cat "$_tmp"/*.log)"
  fi
}
