#!/usr/bin/env bash
# sway, a tiling Wayland compositor, with no Xwayland: the clock runs on
# Wayland itself. With no rule of the user's, sway floats the clock and the
# help window at their own sizes (239 x 239, 340 x 294) with no title bar,
# and the clock's key-coloured pixels show the desktop under it, the others
# exactly what tockel-render draws. A user's rule that tiles the clock
# stretches its window over the whole output: that size is not saved, so
# the next start comes up at the stored size again.
#
# sway refuses to run as root, so it runs, with the clock and every client,
# as the unprivileged user 65534 in directories of its own.
source "$(dirname "$0")/lib.sh"
RENDER=$(dirname "$TOCKEL")/tockel-render
[ -x "$RENDER" ] || fail "no tockel-render beside $TOCKEL"
HERE=$(cd "$(dirname "$0")" && pwd)
for tool in sway swaymsg grim wtype; do
  command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/setup.sh installs it)"
done
export TZ=UTC
unset DISPLAY

USER_ID=65534
chmod 0711 "$_tmp"
WHOME=$(mktemp -d "$_tmp/sway-home.XXXXXX")
WRUN=$(mktemp -d "$_tmp/sway-run.XXXXXX")
mkdir -p "$WHOME/.config/Quolmi"
printf '[Tockel]\nversion=110\nwidth=239\nheight=239\nleft=100\ntop=120\nAlphaBlendValue=255\ntimecolor=1\nShowTime=0\nontop=0\n' \
  >"$WHOME/.config/Quolmi/Tockel.conf"
WSETTINGS="$WHOME/.config/Quolmi/Tockel.conf"

# as_user COMMAND...: runs COMMAND as the unprivileged user, in its session.
as_user() { (exec_as_user "$@"); }
# exec_as_user COMMAND...: becomes COMMAND, as that user: started in the
# background, $! is COMMAND's own process, which the exit trap can end.
exec_as_user() {
  exec setpriv --reuid=$USER_ID --regid=$USER_ID --clear-groups \
    env -i PATH="$PATH" HOME="$WHOME" XDG_CONFIG_HOME="$WHOME/.config" XDG_RUNTIME_DIR="$WRUN" TZ=UTC \
    ASAN_OPTIONS="$ASAN_OPTIONS" WAYLAND_DISPLAY="${WAYLAND_DISPLAY:-}" SWAYSOCK="${SWAYSOCK:-}" "$@"
}

# start_sway [CONFIG LINES...]: sway on a headless 1280 x 1024 output, with
# these lines added to its configuration; sets WAYLAND_DISPLAY and SWAYSOCK.
SWAY_PID=
start_sway() {
  rm -rf "${WRUN:?}"/*
  {
    echo 'xwayland disable'
    echo 'output * resolution 1280x1024 position 0 0'
    printf '%s\n' "$@"
  } >"$WHOME/sway.config"
  chown -R $USER_ID:$USER_ID "$WHOME" "$WRUN"
  chmod 0700 "$WHOME" "$WRUN"
  exec_as_user env -u WAYLAND_DISPLAY -u SWAYSOCK WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
    sway -c "$WHOME/sway.config" >"$_tmp/sway.log" 2>&1 &
  SWAY_PID=$!
  _started+=("$SWAY_PID")
  sway_ready() {
    SWAYSOCK=$(ls "$WRUN"/sway-ipc.*.sock 2>/dev/null | head -n 1)
    WAYLAND_DISPLAY=$(cd "$WRUN" && ls wayland-* 2>/dev/null | grep -v '\.lock$' | head -n 1)
    [ -n "$SWAYSOCK" ] && [ -n "$WAYLAND_DISPLAY" ] && as_user swaymsg -t get_version
  }
  wait_for 15 sway_ready || fail "sway did not start: $(cat "$_tmp/sway.log")"
  # The headless seat has no keyboard. Each wtype brings one and takes it
  # away again, and a key it types before the clock has taken up the new
  # keyboard is lost; one that stays all along gives the seat a keyboard
  # that the clock holds from its start.
  exec_as_user wtype -s 3600000 >/dev/null 2>&1 &
  KEYBOARD_PID=$!
  _started+=("$KEYBOARD_PID")
  keyboard() { as_user swaymsg -t get_inputs | grep -q '"type": "keyboard"'; }
  wait_for 10 keyboard || fail "sway has no keyboard"
  as_user grim -t ppm - >"$_tmp/before.ppm" || fail "grim took no picture"
}

# forget PID: a process that has ended and been waited for is no longer
# ours to end: its number may come to another process.
forget() {
  local i
  for i in "${!_started[@]}"; do
    [ "${_started[i]}" = "$1" ] && unset '_started[i]'
  done
  _started=("${_started[@]}")
}

stop_sway() {
  kill "$KEYBOARD_PID"
  wait "$KEYBOARD_PID" 2>/dev/null || true
  forget "$KEYBOARD_PID"
  as_user swaymsg exit >/dev/null 2>&1 || true
  wait_for 10 _gone "$SWAY_PID" || fail "sway did not end"
  wait "$SWAY_PID" 2>/dev/null || true
  forget "$SWAY_PID"
}

# view TITLE: "type floating-or-not x y width height border deco-height
# surface-x surface-y" of the clock's window of that title, as sway has it:
# last, where the program's picture lies on the screen (sway centres a
# surface smaller than the window's content area in it).
view() {
  as_user swaymsg -t get_tree | python3 -c '
import json, sys
def walk(n, floating):
    if n.get("app_id") == "tockel" and n.get("name") == sys.argv[1]:
        r = n["rect"]
        w, g = n["window_rect"], n["geometry"]
        print(n["type"], str(floating).lower(), r["x"], r["y"], r["width"], r["height"], n["border"],
              n["deco_rect"]["height"], r["x"] + w["x"] + (w["width"] - g["width"]) // 2,
              r["y"] + w["y"] + (w["height"] - g["height"]) // 2)
        return True
    return any(walk(c, False) for c in n.get("nodes", [])) or any(walk(c, True) for c in n.get("floating_nodes", []))
sys.exit(0 if walk(json.load(sys.stdin), False) else 1)' "$1"
}

# view_is TITLE WORDS: the window is there and has exactly this view.
view_is() {
  local v
  v=$(view "$1") && [ "$v" = "$2" ]
}

start_clock() {
  exec_as_user "$TOCKEL" >>"$_tmp/tockel.log" 2>&1 &
  TOCKEL_PID=$!
  _started+=("$TOCKEL_PID")
  wait_for 20 view tockelFORM || fail "sway has no clock window: $(as_user swaymsg -t get_tree | grep -E "\"(name|app_id|type)\"")"
}

# type_into TITLE KEYS...: focuses the window and types each key.
type_into() {
  local title=$1
  shift
  as_user swaymsg "[app_id=\"tockel\" title=\"^$title\$\"] focus" >/dev/null
  as_user wtype "$@"
}

# clock_shows_the_time X Y: the clock's 239 x 239 pixels at (X, Y) on the
# screen: the key-coloured ones show the screen from before the clock came,
# the others are tockel-render's picture at one of the last few seconds.
clock_shows_the_time() {
  convert "$_tmp/before.ppm" -crop "239x239+$1+$2" -depth 8 "rgb:$_tmp/under.rgb" &&
    as_user grim -t ppm -g "$1,$2 239x239" - >"$_tmp/clock.ppm" &&
    convert "$_tmp/clock.ppm" -depth 8 "rgb:$_tmp/clock.rgb" || return 1
  recent_frames 239x239 || return 1
  python3 "$HERE/same_pixels.py" --under "$_tmp/under.rgb" "$_tmp/clock.rgb" 239 239 "${FRAMES[@]}" >"$_tmp/why"
}

# 1. A user's rule tiles the clock: its window takes the whole output, and
# the clock keeps its own size within it.
start_sway 'for_window [app_id="tockel"] floating disable'
start_clock
tiled() { view tockelFORM | grep -q '^con false 0 [0-9]* 1280 '; }
wait_for 10 tiled || fail "the rule did not tile the clock: $(view tockelFORM)"
read -r _ _ _ _ _ _ _ _ x y <<<"$(view tockelFORM)"
wait_for 10 clock_shows_the_time "$x" "$y" || fail "the tiled clock's pixels at ($x, $y): $(cat "$_tmp/why")"
pass "tiled over the whole output, the clock still draws its own 239 x 239, at ($x, $y)"
type_into tockelFORM -k Escape
await_exit "on Escape while tiled"
grep -qx 'width=239' "$WSETTINGS" && grep -qx 'height=239' "$WSETTINGS" ||
  fail "the tile's size was saved: $(cat "$WSETTINGS")"
stop_sway
pass "a size the compositor forces is not saved ($(grep -c . "$WSETTINGS") values, width=239)"

# 2. No rule: the clock and the help window float at their own sizes,
# centred, with no title bar.
start_sway
start_clock
floats() { view_is tockelFORM "floating_con true 520 392 239 239 csd 0 520 392"; }
wait_for 10 floats || fail "the clock does not float at its size without a title bar: $(view tockelFORM)"
pass "the clock floats at 239 x 239 with no title bar"

wait_for 10 clock_shows_the_time 520 392 || fail "the clock's pixels: $(cat "$_tmp/why")"
pass "the clock shows tockel-render's pixels and is see-through on the key colour"

type_into tockelFORM h
help_floats() { view_is Form2 "floating_con true 470 365 340 294 csd 0 470 365"; }
wait_for 10 help_floats || fail "the help window does not float at its size: $(view Form2)"
pass "the help window floats at 340 x 294 with no title bar"

type_into Form2 -k Escape
help_gone() { ! view Form2; }
wait_for 5 help_gone || fail "Escape did not hide the help window"
type_into tockelFORM -k Escape
await_exit "on Escape while floating"
grep -qx 'width=239' "$WSETTINGS" || fail "the size was not kept: $(cat "$WSETTINGS")"
stop_sway
pass "the restarted clock came up at its stored size and saved it again"
