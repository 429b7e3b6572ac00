# Shared set-up for the window tests of tockel.exe under Wine; each test_*.sh
# sources this file. Usage of a test: bash test_x.sh path/to/tockel.exe PREFIX
# HELPERS, where PREFIX is a ready Wine prefix (the build tree's) that is
# copied, so each test has a prefix, a registry and a temporary directory of
# its own, and HELPERS the directory of the small Windows helpers
# (window_texts.exe, font_family.exe) that look from inside the prefix.
#
# Every test gets its own X server (Xvfb), window manager with tray (icewm)
# and compositor (xcompmgr). Everything waits by polling with a deadline; the
# exit trap stops only what was started here: the processes by their ids and
# this prefix's wineserver.

set -euo pipefail

TOCKEL=$(realpath "${1:?usage: $0 path/to/tockel.exe ready-wine-prefix helper-dir}")
READY_PREFIX=$(realpath "${2:?usage: $0 path/to/tockel.exe ready-wine-prefix helper-dir}")
HELPERS=$(realpath "${3:?usage: $0 path/to/tockel.exe ready-wine-prefix helper-dir}")
# Each helper answers within seconds; a hung one fails the test instead of
# holding it until ctest's timeout.
WINDOW_TEXTS=(timeout 20 wine "$HELPERS/window_texts.exe")
FONT_FAMILY=(timeout 20 wine "$HELPERS/font_family.exe")
TEST_NAME=$(basename "$0" .sh)

source "$(dirname "${BASH_SOURCE[0]}")/../desktop/harness.sh"

export WINEPREFIX="$_tmp/prefix" WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
HOME="$_tmp/home"
mkdir -p "$HOME"
export HOME
unset DBUS_SESSION_BUS_ADDRESS WAYLAND_DISPLAY

# Wine's own processes (explorer, services) belong to the prefix's server.
_before_cleanup() { wineserver -k 2>/dev/null || true; }

cp -a "$READY_PREFIX" "$WINEPREFIX"
rm -f "$WINEPREFIX/.tockel-ready"
# One wineserver for the whole test. Left to itself it ends 3 s after its last
# program, and a program that starts just then finds it gone ("recvmsg:
# Connection reset by peer"); under load that happened between two `reg add`s.
# The exit trap ends it; if the trap never runs, it ends itself 2 min later.
wineserver -p120 </dev/null >/dev/null 2>&1 || true
# The user's temporary directory as Windows programs see it.
TEMP_DIR="$WINEPREFIX/drive_c/users/$(id -un)/Temp"
FONT="$TEMP_DIR/Commodore Pixeled.ttf"
KEY='HKCU\Software\Quolmi\Tockel'

start_x() {
  local number="$_tmp/display"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$number" 2>"$_tmp/xvfb.log" &
  _started+=($!)
  wait_for 10 grep -q '[0-9]' "$number" || fail "Xvfb did not start: $(cat "$_tmp/xvfb.log")"
  DISPLAY=":$(tr -dc 0-9 <"$number")"
  export DISPLAY
  wait_for 10 xdpyinfo || fail "display $DISPLAY does not answer"
  # A key held past the repeat delay under load would type itself again
  # (an Escape that hides the help window, then closes the clock).
  xset r off
  mkdir -p "$HOME/.icewm"
  cat >"$HOME/.icewm/preferences" <<'PREFS'
ShowTaskBar=1
TaskBarShowTray=1
TaskBarShowClock=0
TaskBarShowAPMStatus=0
TaskBarShowMailboxStatus=0
PREFS
  icewm >"$_tmp/icewm.log" 2>&1 &
  _started+=($!)
  wait_for 10 _wm_ready || fail "icewm did not start: $(cat "$_tmp/icewm.log")"
  xcompmgr >"$_tmp/xcompmgr.log" 2>&1 &
  _started+=($!)
  wait_for 10 _compositor_ready || fail "xcompmgr did not start"
}

# start_tockel: starts the clock and waits until its window is mapped; sets
# TOCKEL_PID and CLOCK (the X window id, decimal).
start_tockel() { launch_clock 30 wine "$TOCKEL"; }

# start_tockel_past_box MESSAGE: starts the clock when its start-up shows a
# box saying MESSAGE first (launch_clock would wait for the window, which
# comes only once the box is answered); answers the box, then waits for the
# clock's window to map. Sets TOCKEL_PID and CLOCK.
start_tockel_past_box() {
  wine "$TOCKEL" >>"$_tmp/tockel.log" 2>&1 &
  TOCKEL_PID=$!
  _started+=("$TOCKEL_PID")
  expect_box "$1"
  wait_for 20 clock_window || fail "no clock window after the box saying: $1"
  CLOCK=$(clock_window)
  wait_for 10 _viewable "$CLOCK" || fail "the clock window never mapped after the box saying: $1"
}

# await_exit WHAT: waits until the clock has ended, with status 0.
await_exit() { await_clock_exit 15 "$1"; }

stop_tockel() {
  clock_keys Escape
  await_exit "after Escape"
}

# Wine names each X window after its Win32 window's title.
window_named() { xdotool search --name "$1" 2>/dev/null | head -n 1 | grep .; }
# The mapped one: Wine may keep an unmapped X window of the same name.
clock_window() { _visible_named '^tockelFORM$'; }
# _visible_named NAME: the last mapped window of that name; xdotool's search
# fails now and then when a window goes while it walks the tree (Wine
# replaces a window's X window at times), so it is asked up to five times.
_visible_named() {
  local id
  for _ in 1 2 3 4 5; do
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | tail -n 1) && [ -n "$id" ] && echo "$id" && return 0
    sleep 0.05
  done
  return 1
}

# clock_keys KEYS...: the keys sent to the clock window (Wine takes them from
# a synthetic event as from the keyboard, whatever has the focus). Wine may
# give a Win32 window a new X window (after a message box, for one), so the
# window is looked up again for each key; CLOCK follows it. Press and release
# go separately: a key that closes the clock (Escape) takes its window away
# before its release, which then has nowhere to go. xdotool presses a key
# into the focused window through the server, which then holds it down until
# a release: so every key is also released through the server.
clock_keys() {
  local key sent
  for key in "$@"; do
    sent=no
    for _ in 1 2 3 4 5; do
      wait_for 5 clock_window || fail "no clock window to type $key into"
      CLOCK=$(clock_window)
      # Wine hands keys to the window it holds in front, which a window
      # just mapped may not be yet. Activated through the window manager, a
      # managed window is told to take the focus, which Wine makes the
      # front; an unmanaged one (a popup Wine has not handed over yet)
      # becomes the front when it gets the X focus.
      timeout 5 xdotool windowactivate --sync "$CLOCK" 2>/dev/null ||
        timeout 5 xdotool windowfocus --sync "$CLOCK" 2>/dev/null || true
      if xdotool keydown --window "$CLOCK" "$key" 2>/dev/null; then
        sent=yes
        xdotool keyup --window "$CLOCK" "$key" 2>/dev/null || true
        xdotool keyup "$key"
        break
      fi
      sleep 0.2
    done
    [ "$sent" = yes ] || fail "could not type $key into the clock window"
    sleep 0.06
  done
}

# reg_value NAME: the value's type and data as `wine reg query` prints them.
reg_value() {
  wine reg query "$KEY" /v "$1" 2>/dev/null | tr -d '\r' | awk -v n="$1" 'tolower($1) == tolower(n) { print $2, $3 }'
}

# The icons docked in icewm's tray.
tray_icons() {
  local embedder
  for embedder in $(xwininfo -root -tree | sed -n 's/^ *\(0x[0-9a-f]*\) "YXTrayEmbedder".*/\1/p'); do
    xwininfo -id "$embedder" -children | sed -n 's/^ *\(0x[0-9a-f]*\) .*/\1/p'
  done
}

# font_listed: the pixel font's family is in the font table that another
# program of the session sees (Wine shares AddFontResourceW's fonts between
# the programs of one prefix, as Windows does within a session).
font_listed() { "${FONT_FAMILY[@]}" "Commodore 64 Pixeled" >/dev/null 2>&1; }

# store_place LEFT TOP SIZE: a complete store of version 110 that puts the
# clock there, fully opaque, without the time and not on top.
store_place() {
  local v
  for v in version:110 width:$3 height:$3 top:$2 left:$1 AlphaBlendValue:255 timecolor:1 ShowTime:0 ontop:0; do
    wine reg add "$KEY" /v "${v%%:*}" /t REG_DWORD /d "${v#*:}" /f >/dev/null 2>&1 || fail "reg add $v"
  done
}

# The help window, when shown (Wine names it after its title).
help_window() { _visible_named '^Form2$'; }

# click_clock: a click on the clock's ring, as a user makes it the active
# window (Wine gives keys to the active window, whatever X window an event
# names; a clock that has just come up under load may not be it yet).
click_clock() {
  geometry "$(clock_window)"
  xdotool mousemove $((X + WIDTH * 12 / 239)) $((Y + HEIGHT / 2)) click 1
}

# show_help: "h" typed into the clicked clock until the help window shows:
# the activation may come a little after the click, and "h" in the clock only
# shows, so a repeat does no harm.
show_help() {
  click_clock
  _h_shows() {
    xdotool key --window "$(clock_window)" h 2>/dev/null
    wait_for 1 help_window
  }
  wait_for 10 _h_shows || fail "h did not show the help window"
}

# popup_menu: the clock's open popup menu: a mapped override-redirect window
# of the program without a title (the program's windows have titles).
popup_menu() {
  local id
  for id in $(xdotool search --onlyvisible --class '^tockel\.exe$' 2>/dev/null); do
    [ -z "$(xdotool getwindowname "$id" 2>/dev/null)" ] || continue
    xwininfo -id "$id" -all 2>/dev/null | grep -q 'Override Redirect State: yes' || continue
    echo "$id"
    return 0
  done
  return 1
}
no_popup_menu() { ! popup_menu; }

# click_menu_item N COUNT: clicks the Nth of the COUNT items of the open menu
# (Wine's menus: a 3-pixel border round items of equal height). The pointer
# rests on the item until the menu highlights it: a click that comes before
# the menu tracks the mouse is lost.
click_menu_item() {
  geometry "$(popup_menu)"
  local item=$(((HEIGHT - 6) / $2)) x y plain
  x=$((X + WIDTH / 2)) y=$((Y + 3 + item * ($1 - 1) + item / 2))
  plain=$(pixel $((X + 4)) "$y")
  _highlighted() { xdotool mousemove "$x" "$y" && [ "$(pixel $((X + 4)) "$y")" != "$plain" ]; }
  wait_for 5 _highlighted || fail "the menu does not highlight item $1 under the pointer"
  xdotool click 1
}

# drag FIND FROM_X FROM_Y DX DY: drags the window that the function FIND
# names with the left button from the point by (DX, DY) in twenty steps. The
# button stays down until the window has begun to move: the window manager's
# move must see the release.
drag() {
  local find=$1 x=$2 y=$3 i
  geometry "$($find)"
  local before="$X $Y"
  xdotool mousemove "$x" "$y" mousedown 1
  for i in $(seq 1 20); do
    xdotool mousemove $((x + i * $4 / 20)) $((y + i * $5 / 20))
    sleep 0.01
  done
  _moved() { geometry "$($1)" && [ "$X $Y" != "$2" ]; }
  wait_for 5 _moved "$find" "$before" || true
  xdotool mouseup 1
}

_focused() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ]; }

# Message boxes captioned "Tockel".
message_box() { window_named '^Tockel$'; }

# box_text: what the message box says, read by a Windows helper in the
# same prefix (the text is pixels only on the X side).
box_text() { "${WINDOW_TEXTS[@]}" Tockel 2>/dev/null | tr -d '\r'; }

# expect_box MESSAGE: a box captioned "Tockel" that says MESSAGE; dismissed.
expect_box() {
  wait_for 30 message_box || fail "no message box for: $1"
  local box text=""
  for _ in 1 2 3 4 5; do
    text=$(box_text) && [[ $text == *"$1"* ]] && break
    sleep 0.3
  done
  [[ $text == *"$1"* ]] || fail "the box says '$text', not '$1'"
  # Wine gives the keys to the active window: Return once the box is it.
  for _ in 1 2 3 4 5; do
    box=$(message_box) || break
    # A click on the box's text makes it the active window.
    geometry "$box"
    xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 4)) click 1
    wait_for 2 _focused "$box" || true
    xdotool key --window "$box" Return 2>/dev/null || true
    # The box goes on the press, and its release with it: released through
    # the server, or the key stays down.
    xdotool keyup Return
    wait_for 2 _no_box && break
  done
  _no_box || fail "the box did not close"
}
_no_box() { ! "${WINDOW_TEXTS[@]}" Tockel >/dev/null 2>&1; }
