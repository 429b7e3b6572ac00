# What every window test's library shares, for the Linux clock and for
# tockel.exe under Wine alike: the processes a test starts and their orderly
# end, its scratch directory, the verdicts, and waiting by polling with a
# deadline. The library that sources this sets TEST_NAME first, and may define
# _before_cleanup to stop what only it knows of (such as a Wine prefix's
# server) before the processes are ended.

_started=()  # pids, in start order
_tmp=$(mktemp -d "/tmp/tockel-${TEST_NAME}.XXXXXX")

_cleanup() {
  local status=$? i
  if declare -F _before_cleanup >/dev/null; then _before_cleanup; fi
  for ((i = ${#_started[@]} - 1; i >= 0; i--)); do
    kill "${_started[i]}" 2>/dev/null || true
  done
  for ((i = ${#_started[@]} - 1; i >= 0; i--)); do
    # A process that ignores TERM gets two seconds, then KILL.
    for _ in $(seq 40); do kill -0 "${_started[i]}" 2>/dev/null || break; sleep 0.05; done
    kill -KILL "${_started[i]}" 2>/dev/null || true
    wait "${_started[i]}" 2>/dev/null || true
  done
  if [ "$status" -ne 0 ] && [ -f "$_tmp/tockel.log" ]; then
    echo "--- the clock's output" >&2
    cat "$_tmp/tockel.log" >&2
  fi
  rm -rf "$_tmp"
  exit "$status"
}
trap _cleanup EXIT

fail() {
  echo "FAIL: $TEST_NAME: $*" >&2
  exit 1
}

pass() { echo "ok: $*"; }

# The time now in milliseconds.
_now_ms() { echo $(($(date +%s%N) / 1000000)); }

# wait_for SECONDS COMMAND...: runs COMMAND every 50 ms until it succeeds;
# returns 1 when SECONDS have passed without success.
wait_for() {
  local deadline=$(($(_now_ms) + ${1} * 1000))
  shift
  until "$@" >/dev/null 2>&1; do
    [ "$(_now_ms)" -lt "$deadline" ] || return 1
    sleep 0.05
  done
}
