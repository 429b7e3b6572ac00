#!/usr/bin/env bash
# What the clock costs while it sits on the desktop: CPU milliseconds and
# context switches per minute, resident memory, and the time from start to
# the first frame on screen. Runs the real clock on its own Xvfb with icewm
# and xcompmgr, at 32 x 32, 239 x 239 and 1000 x 1000, with the help window
# shown and its wave off and on; then, in the same run for reference, oclock
# (x11-apps), a plain Qt clock that repaints every second, and a shown Qt
# window whose timer wakes every 2.5 s and does nothing (the least a Qt wake
# costs here), and one that wakes every 3.5 s and sends 16 x 16 pixels
# straight to its X window (the least a wake that changes the screen costs).
# Context switches count wakes: a sleeping thread that wakes switches in
# once. The last column is CPU per switch.
# Usage: bench/idle.sh path/to/tockel [seconds per measurement, default 60]
#        [path/to/naive_clock, default beside the clock's build]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
seconds=${2:-60}
naive=$(realpath "${3:-$(dirname "$1")/../bench/naive_clock}")
source "$here/../tests/desktop/lib.sh" "$1"

# cpu_ns PID: CPU time of all the process's threads so far, in nanoseconds
# (the scheduler's own count: clock ticks are too coarse for an idle clock).
cpu_ns() { cat /proc/"$1"/task/*/schedstat | awk '{n += $1} END {printf "%d\n", n}'; }
# switches PID: context switches of all its threads so far.
switches() { cat /proc/"$1"/task/*/status | awk '/^(voluntary|nonvoluntary)_ctxt_switches/ {n += $2} END {print n}'; }
status_kb() { awk -v k="$2:" '$1 == k {print $2}' "/proc/$1/status"; }

# measure NAME PID: idles for $seconds and prints one line of figures.
measure() {
  local name=$1 pid=$2 c0 s0 c1 s1
  sleep 2  # let start-up work settle
  c0=$(cpu_ns "$pid") s0=$(switches "$pid")
  sleep "$seconds"
  c1=$(cpu_ns "$pid") s1=$(switches "$pid")
  awk -v n="$name" -v c=$((c1 - c0)) -v s=$((s1 - s0)) -v d="$seconds" \
      -v anon="$(status_kb "$pid" RssAnon)" -v rss="$(status_kb "$pid" VmRSS)" -v first="${first_ms:--}" \
    'BEGIN { printf "%-34s %10.2f %10.1f %10.1f %9.1f %8s %8.0f\n", n, c / 1e6 * 60 / d, s * 60 / d, anon / 1024, rss / 1024, first, s ? c / 1e3 / s : 0 }'
}

# start_other SEARCH_FLAG PATTERN COMMAND...: starts a reference program,
# waits for its window (xdotool search SEARCH_FLAG PATTERN) and sets first_ms.
start_other() {
  local flag=$1 pattern=$2 t0
  shift 2
  t0=$(_now_ms)
  "$@" >>"$_tmp/other.log" 2>&1 &
  other_pid=$!
  _started+=("$other_pid")
  until search_windows --onlyvisible "$flag" "$pattern" >/dev/null; do sleep 0.005; done
  first_ms=$(($(_now_ms) - t0))
}

# start_timed: starts the clock and sets first_ms to the time until its
# window is on screen (it is shown with its first frame already drawn).
start_timed() {
  local t0
  t0=$(_now_ms)
  "$TOCKEL" >>"$_tmp/tockel.log" 2>&1 &
  TOCKEL_PID=$!
  _started+=("$TOCKEL_PID")
  until CLOCK=$(clock_window) && _viewable "$CLOCK"; do sleep 0.005; done
  first_ms=$(($(_now_ms) - t0))
}

settings_for_size() {
  mkdir -p "$(dirname "$SETTINGS")"
  printf '[Tockel]\nversion=110\nwidth=%d\nheight=%d\nleft=10\ntop=10\nAlphaBlendValue=150\ntimecolor=1\nShowTime=1\nontop=0\n' \
    "$1" "$1" >"$SETTINGS"
}

start_x
printf '%-34s %10s %10s %10s %9s %8s %8s\n' "" "CPU ms/min" "switch/min" "RssAnon MB" "VmRSS MB" "first ms" "us/switch"
for size in 32 239 1000; do
  settings_for_size "$size"
  start_timed
  measure "tockel ${size}x${size}" "$TOCKEL_PID"
  if [ "$size" = 239 ]; then
    first_ms=-
    type_keys "$CLOCK" h
    measure "tockel + help window, wave off" "$TOCKEL_PID"
    help=$(search_windows --class '^TForm2$' | head -n 1)
    type_keys "$help" W
    measure "tockel + help window, wave on" "$TOCKEL_PID"
    type_keys "$help" W Escape
  fi
  stop_tockel
done

if command -v oclock >/dev/null; then
  start_other --classname '^oclock$' oclock -geometry 239x239+10+10
  measure "oclock 239x239 (reference)" "$other_pid"
  kill "$other_pid"
fi
if [ -x "$naive" ]; then
  start_other --name '^naive clock$' "$naive" --size 239
  measure "plain Qt clock 239x239 (reference)" "$other_pid"
  kill "$other_pid"
  start_other --name '^bare timer$' "$naive" --size 239 --timer-only 2500
  measure "Qt timer every 2.5 s (reference)" "$other_pid"
  kill "$other_pid"
  # About as often as the clock wakes at 239 x 239, each wake putting a few
  # pixels on the screen: what the event loop and the X socket alone cost.
  start_other --name '^bare timer$' "$naive" --size 239 --timer-only 3500 --put
  measure "Qt timer 3.5 s, 16x16 to X (ref.)" "$other_pid"
  kill "$other_pid"
fi
