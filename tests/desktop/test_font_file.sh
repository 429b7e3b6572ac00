#!/usr/bin/env bash
# The pixel font file belongs to the user, who can empty it while the clock
# runs: the clock draws from its own copy of the font, so commands that draw
# text at new sizes afterwards neither crash it nor stop it.
source "$(dirname "$0")/lib.sh"

FONT="$XDG_RUNTIME_DIR/Commodore Pixeled.ttf"

start_x
start_tockel
[ -s "$FONT" ] || fail "no font file in the runtime directory while running"
truncate -s 0 "$FONT"
type_keys "$CLOCK" bracketright bracketright bracketright t h
wait_for 5 geometry_is "$CLOCK" 386 246 318 318 || fail "after ] ] ]: ${WIDTH}x$HEIGHT at ($X, $Y)"
wait_for 5 bash -c "xdotool search --onlyvisible --class '^TForm2\$'" || fail "no help window after h"
type_keys "$CLOCK" bracketleft t
wait_for 5 geometry_is "$CLOCK" 386 246 286 286 || fail "after [: ${WIDTH}x$HEIGHT at ($X, $Y)"
kill -0 "$TOCKEL_PID" 2>/dev/null || fail "the clock died after its font file was emptied"
pass "an emptied font file does not harm the running clock"

type_keys "$CLOCK" Escape  # hides the help window
wait_for 5 bash -c "! xdotool search --onlyvisible --class '^TForm2\$'" || fail "Escape left the help window shown"
stop_tockel
[ ! -e "$FONT" ] || fail "the font file is still there after Escape"
pass "the close still removes the font file"
