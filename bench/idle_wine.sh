#!/usr/bin/env bash
# What each front-end costs while the clock sits on the desktop, in one run on
# one Xvfb with icewm and xcompmgr: the Qt build on Linux and tockel.exe under
# Wine, at 239 x 239 and 1000 x 1000 with the time shown. CPU milliseconds and
# context switches per idle minute, of the clock's own process and, for Wine,
# also of every process of its prefix (wineserver, explorer and the services
# that Wine runs beside any program). Wine's share is Wine's: the figures
# compare our two front-ends, they are no measurement of Windows.
# Usage: bench/idle_wine.sh path/to/tockel path/to/tockel.exe READY_PREFIX HELPERS [seconds, default 60]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
LINUX_TOCKEL=$(realpath "$1")
seconds=${5:-60}
set -- "$2" "$3" "$4"
source "$here/../tests/wine/lib.sh"

cpu_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{n += $1} END {printf "%d\n", n}'; }
switches() {
  cat /proc/"$1"/task/*/status 2>/dev/null |
    awk '/^(voluntary|nonvoluntary)_ctxt_switches/ {n += $2} END {printf "%d\n", n}'
}
# The processes of this prefix: Wine's own and the program's.
prefix_pids() {
  local p
  for p in /proc/[0-9]*; do
    { tr '\0' '\n' <"$p/environ"; } 2>/dev/null | grep -qx "WINEPREFIX=$WINEPREFIX" && echo "${p#/proc/}"
  done
}
sum() { local f=$1 pid n=0; shift; for pid in "$@"; do n=$((n + $($f "$pid"))); done; echo "$n"; }

# measure NAME PID [ALL-PIDS...]: idles for $seconds and prints one line.
measure() {
  local name=$1 pid=$2 c0 s0 a0 w0 c1 s1 a1 w1
  shift 2
  local all=("$@") own=0
  [ "${#all[@]}" -gt 0 ] || { all=("$pid"); own=1; }
  sleep 2  # let start-up work settle
  c0=$(cpu_ns "$pid") s0=$(switches "$pid") a0=$(sum cpu_ns "${all[@]}") w0=$(sum switches "${all[@]}")
  sleep "$seconds"
  c1=$(cpu_ns "$pid") s1=$(switches "$pid") a1=$(sum cpu_ns "${all[@]}") w1=$(sum switches "${all[@]}")
  awk -v n="$name" -v c=$((c1 - c0)) -v s=$((s1 - s0)) -v a=$((a1 - a0)) -v w=$((w1 - w0)) -v d="$seconds" -v own=$own \
    'BEGIN { printf "%-30s %10.1f %10.1f", n, c / 1e6 * 60 / d, s * 60 / d
             if (own) printf " %14s %14s\n", "-", "-"; else printf " %14.1f %14.1f\n", a / 1e6 * 60 / d, w * 60 / d }'
}

linux_settings() {
  mkdir -p "$HOME/.config/Quolmi"
  printf '[Tockel]\nversion=110\nwidth=%d\nheight=%d\nleft=10\ntop=10\nAlphaBlendValue=150\ntimecolor=1\nShowTime=1\nontop=0\n' \
    "$1" "$1" >"$HOME/.config/Quolmi/Tockel.conf"
}
wine_settings() {
  local v
  for v in version:110 width:$1 height:$1 top:10 left:10 AlphaBlendValue:150 timecolor:1 ShowTime:1 ontop:0; do
    wine reg add "$KEY" /v "${v%%:*}" /t REG_DWORD /d "${v#*:}" /f >/dev/null 2>&1 || fail "reg add $v"
  done
}

start_x
printf '%-30s %10s %10s %14s %14s\n' "" "CPU ms/min" "switch/min" "prefix CPU ms" "prefix sw/min"
for size in 239 1000; do
  linux_settings "$size"
  XDG_CONFIG_HOME="$HOME/.config" XDG_RUNTIME_DIR="$_tmp" "$LINUX_TOCKEL" >>"$_tmp/linux.log" 2>&1 &
  pid=$!
  _started+=("$pid")
  wait_for 20 xdotool search --onlyvisible --pid "$pid" || fail "the Linux clock shows no window"
  measure "Linux (Qt) ${size}x${size}" "$pid"
  kill "$pid"
  wait "$pid" 2>/dev/null || true

  wine_settings "$size"
  start_tockel
  mapfile -t all < <(prefix_pids)
  measure "Wine (Win32) ${size}x${size}" "$TOCKEL_PID" "${all[@]}"
  stop_tockel
done
