# Shared set-up for the window tests; each test_*.sh sources this file.
# Usage of a test: bash test_x.sh path/to/tockel
#
# Every test gets its own X server (Xvfb, 1280 x 1024, 24 bits), window
# manager (icewm, which also owns the tray), compositor (xcompmgr), and its own
# HOME, XDG_CONFIG_HOME and XDG_RUNTIME_DIR, so tests can run in parallel and
# never touch the user's settings. Everything waits by polling with a
# deadline; the exit trap ends only the processes started here and removes
# only the directories made here.

set -euo pipefail

TOCKEL=$(realpath "${1:?usage: $0 path/to/tockel}")
TEST_NAME=$(basename "$0" .sh)

source "$(dirname "${BASH_SOURCE[0]}")/harness.sh"

# A fresh user: private home, configuration and runtime directories (0700).
HOME=$(mktemp -d "$_tmp/home.XXXXXX")
XDG_CONFIG_HOME="$HOME/.config"
XDG_RUNTIME_DIR=$(mktemp -d "$_tmp/run.XXXXXX")
mkdir -p "$XDG_CONFIG_HOME"
chmod 0700 "$HOME" "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
export HOME XDG_CONFIG_HOME XDG_RUNTIME_DIR
unset DBUS_SESSION_BUS_ADDRESS WAYLAND_DISPLAY
export QT_QPA_PLATFORM=xcb
# A sanitizer build reports the desktop libraries' own leaks at exit.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}

# start_x: X server, window manager with tray, compositor.
start_x() {
  start_xvfb
  start_wm
  start_compositor
}

# start_xvfb [SCREEN [ARGS...]]: the X server alone, its screen SCREEN
# (1280x1024x24 unless given) and ARGS passed on; sets and exports DISPLAY.
start_xvfb() {
  local screen=${1:-1280x1024x24}
  shift || true
  # Xvfb chooses a free display number itself (it takes the /tmp/.X<n>-lock
  # file atomically) and writes it to the descriptor when it accepts clients,
  # so parallel tests cannot pick the same number.
  # -noreset: without it the server resets when its last client (the
  # readiness probe) leaves, and the next client to connect can fail.
  local number="$_tmp/display"
  Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp -noreset "$@" 3>"$number" 2>"$_tmp/xvfb.log" &
  _started+=($!)
  wait_for 10 grep -q '[0-9]' "$number" || fail "Xvfb did not start: $(cat "$_tmp/xvfb.log")"
  DISPLAY=":$(tr -dc 0-9 <"$number")"
  export DISPLAY
  wait_for 10 xdpyinfo || fail "display $DISPLAY does not answer"
}

# start_wm: icewm with its taskbar and tray.
start_wm() {
  mkdir -p "$HOME/.icewm"
  # No start-up programs, no background image, no tips; the tray on.
  cat >"$HOME/.icewm/preferences" <<'EOF'
ShowTaskBar=1
TaskBarShowTray=1
TaskBarShowClock=0
TaskBarShowAPMStatus=0
TaskBarShowMailboxStatus=0
ShowPopupsAbovePointer=0
EOF
  icewm >"$_tmp/icewm.log" 2>&1 &
  _started+=($!)
  wait_for 10 _wm_ready || fail "icewm did not start: $(cat "$_tmp/icewm.log")"
}

# start_compositor: xcompmgr.
start_compositor() {
  xcompmgr >"$_tmp/xcompmgr.log" 2>&1 &
  _started+=($!)
  wait_for 10 _compositor_ready || fail "xcompmgr did not start"
}

# start_tockel: starts the clock and waits until its window is mapped; sets
# TOCKEL_PID and CLOCK (the window id, decimal).
start_tockel() { launch_clock 15 "$TOCKEL"; }

# stop_tockel: types Escape into the clock and waits until the program has
# ended, with status 0.
stop_tockel() {
  type_keys "$CLOCK" Escape
  await_exit "after Escape"
}

# await_exit WHAT: waits until the clock has ended, with status 0.
await_exit() { await_clock_exit 10 "$1"; }

# search_windows ARGS...: xdotool search, retried when a window vanishes
# while xdotool walks the tree (it then fails with an X error).
search_windows() {
  local out i
  for i in 1 2 3; do
    if out=$(xdotool search "$@" 2>/dev/null); then
      echo "$out"
      return 0
    fi
    sleep 0.02
  done
  return 1
}

# The clock window's id: the window whose WM_CLASS is the clock's form class.
clock_window() {
  local id
  id=$(search_windows --class '^tockelFORM$' | head -n 1)
  [ -n "$id" ] && echo "$id"
}

# help_window: the id of the help window (by its form class) while it is
# shown; help_window_made: also while it is hidden.
help_window() { search_windows --onlyvisible --class '^TForm2$' | head -n 1 | grep .; }
help_window_made() { search_windows --class '^TForm2$' | head -n 1 | grep .; }

# recent_frames WxH [tockel-render options...]: tockel-render's frames of the
# last four seconds, as raw RGB files named in FRAMES, so a picture taken
# just now matches one of them whatever second it caught (RENDER names the
# renderer).
recent_frames() {
  local size=$1 now s
  shift
  FRAMES=()
  now=$(date +%s)
  for s in 0 1 2 3; do
    "$RENDER" --size "$size" "$@" --time "$(date -d "@$((now - s))" +%H:%M:%S)" --out "$_tmp/r$s.png" >/dev/null &&
      convert "$_tmp/r$s.png" -depth 8 "rgb:$_tmp/r$s.rgb" || return 1
    FRAMES+=("$_tmp/r$s.rgb")
  done
}

# popup_menu: the id of the program's visible popup menu: an override-redirect
# child of the root (the tray icon is override-redirect too, but embedded)
# that is not a tooltip.
popup_menu() {
  local id
  for id in $(search_windows --onlyvisible --pid "$TOCKEL_PID"); do
    if xwininfo -id "$id" -children 2>/dev/null | grep -q 'Parent window id: .*(the root window)' &&
      xwininfo -id "$id" -all 2>/dev/null | grep -q 'Override Redirect State: yes' &&
      ! xprop -id "$id" _NET_WM_WINDOW_TYPE | grep -q _NET_WM_WINDOW_TYPE_TOOLTIP; then
      echo "$id"
      return 0
    fi
  done
  return 1
}

# tray_icon: the id of the program's icon embedded in icewm's tray.
tray_icon() {
  local embedder id
  for embedder in $(xwininfo -root -tree | sed -n 's/^ *\(0x[0-9a-f]*\) "YXTrayEmbedder".*/\1/p'); do
    for id in $(xwininfo -id "$embedder" -children | sed -n 's/^ *\(0x[0-9a-f]*\) .*/\1/p'); do
      if xprop -id "$id" _NET_WM_PID 2>/dev/null | grep -q "= $TOCKEL_PID\$"; then
        echo $((id))
        return 0
      fi
    done
  done
  return 1
}

# stacking_above A B: window A lies above window B in the window manager's
# stacking order.
stacking_above() {
  local list
  list=$(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/,/ /g')
  local pos_a=-1 pos_b=-1 i=0 w
  for w in $list; do
    [ $((w)) -eq $(($1)) ] && pos_a=$i
    [ $((w)) -eq $(($2)) ] && pos_b=$i
    i=$((i + 1))
  done
  [ "$pos_a" -ge 0 ] && [ "$pos_b" -ge 0 ] && [ "$pos_a" -gt "$pos_b" ]
}

# type_keys ID KEYS...: focuses the window and types each key (xdotool names).
# The window manager may announce the window active before it moves the X
# focus there, and Qt hands a key to the window it last heard took the focus:
# so the keys wait until the X focus is on the window. xdotool presses and
# releases each key through the server, so no key stays down when it closes
# the window.
type_keys() {
  local id=$1
  shift
  xdotool windowactivate --sync "$id" 2>/dev/null || xdotool windowfocus --sync "$id"
  wait_for 5 _focused "$id" || xdotool windowfocus --sync "$id"
  xdotool key --clearmodifiers --delay 30 "$@"
}
_focused() { [ "$(xdotool getwindowfocus -f)" = "$1" ]; }

# The settings file and font file of this test's user.
SETTINGS="$XDG_CONFIG_HOME/Quolmi/Tockel.conf"
