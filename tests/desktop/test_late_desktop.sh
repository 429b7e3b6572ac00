#!/usr/bin/env bash
# The clock started before the rest of the desktop, as autostart may do it:
# its tray icon appears when icewm's tray does, its skip states hold once
# icewm manages it, and its opacity shows when the compositor starts.
source "$(dirname "$0")/lib.sh"

start_xvfb
start_tockel
! tray_icon >/dev/null || fail "a tray icon before there is a tray"

start_wm
wait_for 10 tray_icon || fail "no icon of the clock in the tray that came after it"
pass "the tray icon appears in a tray that starts after the clock"
has_skip_states() {
  local state
  state=$(prop "$CLOCK" _NET_WM_STATE)
  [[ $state == *_NET_WM_STATE_SKIP_PAGER* && $state == *_NET_WM_STATE_SKIP_TASKBAR* ]]
}
wait_for 5 has_skip_states || fail "skip states after the window manager came: $(prop "$CLOCK" _NET_WM_STATE)"

# blended_is A: the logo's blue, at (12, 120) in the clock, shows over the
# compositor's background at opacity A/255.
blend() { echo $(((($1 * $3 + $2 * (255 - $3)) * 2 + 255) / 510)); }
near() { [ $(($1 - $2)) -le 3 ] && [ $(($2 - $1)) -le 3 ]; }
blended_is() {
  local r g b br bg bb
  read -r br bg bb <<<"$(pixel 300 150)"
  read -r r g b <<<"$(pixel $((386 + 12)) $((246 + 120)))"
  near "$r" "$(blend 0 "$br" "$1")" && near "$g" "$(blend 0 "$bg" "$1")" && near "$b" "$(blend 255 "$bb" "$1")"
}
start_compositor
wait_for 5 blended_is 150 || fail "opacity 150 not shown after the compositor came: $(pixel 398 366) over $(pixel 300 150)"
pass "the opacity shows when the compositor starts after the clock and the window manager"

# A compositor that is restarted finds the opacity as well.
kill "${_started[-1]}"
wait "${_started[-1]}" 2>/dev/null || true
unset '_started[-1]'
start_compositor
wait_for 5 blended_is 150 || fail "opacity 150 not shown after the compositor restarted: $(pixel 398 366)"
pass "and again when the compositor restarts"
stop_tockel
