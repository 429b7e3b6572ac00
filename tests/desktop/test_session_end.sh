#!/usr/bin/env bash
# The end of the session closes the clock as "Quit" does: on SIGTERM (logout)
# and SIGHUP (the terminal closed) the font file goes, the settings are saved
# and the program ends with status 0; a second signal that follows at once
# does not cut the close short, and neither does a message box that waits
# for an answer at start-up.
source "$(dirname "$0")/lib.sh"

FONT="$XDG_RUNTIME_DIR/Commodore Pixeled.ttf"
start_x

# end_with SIGNALS... WIDTH: makes the clock one step bigger, sends the
# signals back to back, and checks the end and what was saved.
end_with() {
  local width=${*: -1} signals=("${@:1:$#-1}") s
  start_tockel
  [ -s "$FONT" ] || fail "no font file while running"
  type_keys "$CLOCK" bracketright
  wait_for 5 bash -c "xdotool getwindowgeometry $CLOCK | grep -q 'Geometry: ${width}x$width'" ||
    fail "] did not make the clock $width wide"
  for s in "${signals[@]}"; do kill -"$s" "$TOCKEL_PID"; done
  await_exit "on ${signals[*]}"
  [ ! -e "$FONT" ] || fail "the font file is still there after ${signals[*]}"
  grep -qix "width=$width" "$SETTINGS" || fail "width=$width not saved on ${signals[*]}: $(cat "$SETTINGS")"
  grep -qix "version=110" "$SETTINGS" || fail "no version in the settings saved on ${signals[*]}"
  [ "$(grep -ci '^width=' "$SETTINGS")" -eq 1 ] || fail "width saved more than once: $(cat "$SETTINGS")"
  ! ls -A "$(dirname "$SETTINGS")" | grep -v '^Tockel.conf$' | grep -q . ||
    fail "files left beside the settings: $(ls -A "$(dirname "$SETTINGS")")"
  pass "${signals[*]}: font removed, settings saved, status 0"
}

end_with TERM 263
end_with HUP 289
end_with INT TERM HUP 318

# SIGTERM while a start-up message box ("Invalid data type for 'timecolor'")
# waits: the box goes, the settings are read to the end, and the clock closes
# as "Quit" does.
mkdir -p "$(dirname "$SETTINGS")"
printf '[Tockel]\nversion=110\nwidth=250\nheight=250\nleft=100\ntop=120\nAlphaBlendValue=150\ntimecolor=abc\nShowTime=0\nontop=1\n' \
  >"$SETTINGS"
"$TOCKEL" >>"$_tmp/tockel.log" 2>&1 &
TOCKEL_PID=$!
_started+=("$TOCKEL_PID")
message_box() { search_windows --onlyvisible --pid "$TOCKEL_PID" --name '^Tockel$' | head -n 1 | grep -q .; }
wait_for 15 message_box || fail "no message box for timecolor=abc"
[ -s "$FONT" ] || fail "no font file while the box shows"
kill -TERM "$TOCKEL_PID"
await_exit "on TERM during a start-up message box"
[ ! -e "$FONT" ] || fail "the font file is still there after TERM during the box"
grep -qi '^timecolor=[0-9][0-9]*$' "$SETTINGS" || fail "the settings were not saved: $(cat "$SETTINGS")"
grep -qix 'width=250' "$SETTINGS" && grep -qix 'ontop=1' "$SETTINGS" ||
  fail "settings read after the box were lost: $(cat "$SETTINGS")"
pass "TERM during a start-up message box: font removed, settings saved, status 0"
