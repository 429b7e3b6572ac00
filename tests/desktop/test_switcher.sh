#!/usr/bin/env bash
# Neither window is a stop of icewm's Alt+Tab: from an ordinary window,
# Alt+Tab reaches another ordinary window (so the switch works) but never the
# clock or the help window.
source "$(dirname "$0")/lib.sh"

start_x
start_tockel
type_keys "$CLOCK" h
wait_for 5 help_window || fail "h showed no help window"
HELP=$(help_window)

active() { printf '%d' "$(xprop -root _NET_ACTIVE_WINDOW | sed 's/.*# //; s/,.*//')"; }
xmessage_windows() { search_windows --onlyvisible --class '^Xmessage$'; }
xmessage -geometry 200x80+20+600 "first" 2>/dev/null &
_started+=($!)
wait_for 5 bash -c "[ \$(xdotool search --onlyvisible --class '^Xmessage$' 2>/dev/null | wc -l) -ge 1 ]"
xmessage -geometry 200x80+20+750 "second" 2>/dev/null &
_started+=($!)
two_xmessages() { [ "$(xmessage_windows | wc -l)" -eq 2 ]; }
wait_for 5 two_xmessages || fail "the xmessage windows did not come up"
read -r first second <<<"$(xmessage_windows | tr '\n' ' ')"

is_active() { [ "$(active)" -eq "$1" ]; }
# Each of our windows is made the last one used before an xmessage, so that
# Alt+Tab, which goes to the window used last before the current one, would
# reach it if it were on the list.
for ours in "$CLOCK" "$HELP"; do
  xdotool windowactivate --sync "$ours"
  wait_for 5 is_active "$ours" || fail "could not activate our window $ours"
  xdotool windowactivate --sync "$first"
  wait_for 5 is_active "$first" || fail "could not activate an xmessage"
  xdotool key alt+Tab
  wait_for 5 is_active "$second" ||
    fail "Alt+Tab went to $(active), not to the other xmessage $second (clock $CLOCK, help $HELP)"
  xdotool windowactivate --sync "$first"
done
pass "Alt+Tab passes over the clock and the help window"
