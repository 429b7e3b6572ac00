#!/usr/bin/env bash
# The end of the session closes the clock as "Quit" does: on SIGTERM (logout)
# and SIGHUP (the terminal closed) the font file goes, the settings are saved
# and the program ends with status 0; a second signal that follows at once
# does not cut the close short.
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
