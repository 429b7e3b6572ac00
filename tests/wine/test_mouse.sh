#!/usr/bin/env bash
# The mouse on tockel.exe's two windows under Wine, as a Windows user uses it:
# on either window a click that does not move is only a click (the window
# stays and does not follow the pointer afterwards) and a drag moves it; a
# double-click on the clock shows the help window; the right button opens
# each window's menu at the mouse when it is released, and the clock's "Find
# lost clock" brings a dragged clock back to (10, 10).
source "$(dirname "$0")/lib.sh"

start_x
store_place 300 200 239
start_tockel
geometry "$CLOCK"
[ "$X $Y $WIDTH" = "300 200 239" ] || fail "unexpected start: $WIDTH at ($X, $Y)"
# The blue "C" of the clock, 12 pixels in at mid-height.
ring_x=$((300 + 12)) ring_y=$((200 + 120))
[ "$(window_under $ring_x $ring_y)" = "$CLOCK" ] || fail "the ring is not the clock's"

# click_stays FIND X Y: a click at (X, Y) on the window neither moves it nor
# makes it follow the pointer afterwards.
click_stays() {
  local find=$1 before
  geometry "$($find)"
  before="$X $Y"
  xdotool mousemove "$2" "$3" click 1
  xdotool mousemove $(($2 + 200)) $(($3 + 60))
  sleep 0.5 # a move that must not happen: give it time to happen
  geometry "$($find)"
  [ "$X $Y" = "$before" ] || fail "a click on $find moved it from ($before) to ($X, $Y)"
}
# drag_moves FIND X Y: a drag by (60, 40) from (X, Y) moves the window by
# that much, less at most the first steps, and it stays there afterwards.
drag_moves() {
  local find=$1 x0 y0
  geometry "$($find)"
  x0=$X y0=$Y
  drag "$find" "$2" "$3" 60 40
  _dragged() {
    geometry "$($find)"
    [ $((X - x0)) -ge 30 ] && [ $((X - x0)) -le 60 ] && [ $((Y - y0)) -ge 20 ] && [ $((Y - y0)) -le 40 ]
  }
  wait_for 5 _dragged || fail "a drag of $find by (60, 40) from ($x0, $y0) left it at ($X, $Y)"
  local after="$X $Y"
  xdotool mousemove 1000 100
  sleep 0.5
  geometry "$($find)"
  [ "$X $Y" = "$after" ] || fail "$find followed the pointer after the drag: ($after) to ($X, $Y)"
}

click_stays clock_window $ring_x $ring_y
pass "a click on the clock moves nothing, and the clock does not follow the pointer"
drag_moves clock_window $ring_x $ring_y
pass "a drag moves the clock to ($X, $Y)"

# menu_on_release X Y: the right button at (X, Y) opens no menu while it is
# down and one with its corner at the mouse when it comes up.
menu_on_release() {
  xdotool mousemove "$1" "$2" mousedown 3
  sleep 0.5 # a menu that must not open yet
  no_popup_menu || fail "a menu opened on the right button's press at ($1, $2)"
  xdotool mouseup 3
  wait_for 5 popup_menu || fail "no menu after a right click at ($1, $2)"
  geometry "$(popup_menu)"
  [ "$X $Y" = "$1 $2" ] || fail "menu at ($X, $Y), mouse at ($1, $2)"
}

geometry "$(clock_window)"
menu_on_release $((X + 12)) $((Y + 120))
click_menu_item 4 4
wait_for 5 geometry_is "$(clock_window)" 10 10 239 239 || fail "Find lost clock: ${WIDTH}x$HEIGHT at ($X, $Y)"
pass "the clock's menu opens at the mouse on release; Find lost clock puts the dragged clock at (10, 10)"

! help_window >/dev/null || fail "help window visible before the double-click"
xdotool mousemove $((10 + 12)) $((10 + 120)) click --repeat 2 --delay 120 1
wait_for 5 help_window || fail "no help window after a double-click on the clock"
geometry "$(clock_window)"
[ "$X $Y" = "10 10" ] || fail "the double-click moved the clock to ($X, $Y)"
pass "a double-click on the clock shows the help window and moves nothing"

geometry "$(help_window)"
# Inside the help window's dark-blue text area.
help_x=$((X + 100)) help_y=$((Y + 150))
click_stays help_window $help_x $help_y
pass "a click on the help window moves nothing, and it does not follow the pointer"
drag_moves help_window $help_x $help_y
pass "a drag moves the help window to ($X, $Y)"

menu_on_release $((X + 100)) $((Y + 150))
xdotool key Escape
wait_for 5 no_popup_menu || fail "Escape did not close the help window's menu"
pass "the help window's menu opens at the mouse on release"

clock_keys Escape
wait_for 5 bash -c "! xdotool search --onlyvisible --name '^Form2\$' | grep -q ." || fail "Escape did not hide the help window"
stop_tockel
