#!/usr/bin/env bash
# Settings of the wrong type: a REG_SZ "7" (four bytes, another type) and an
# eight-byte REG_BINARY each give their message in a box captioned "Tockel";
# the clock still comes up, and its next close writes all nine values right.
source "$(dirname "$0")/lib.sh"

# store_settings TYPE-OF-NAME...: a complete store of version 110, the named
# values replaced as given (name:type:data).
store_settings() {
  local v
  for v in version:REG_DWORD:110 width:REG_DWORD:250 height:REG_DWORD:250 top:REG_DWORD:200 left:REG_DWORD:300 \
    AlphaBlendValue:REG_DWORD:150 timecolor:REG_DWORD:1 ShowTime:REG_DWORD:0 ontop:REG_DWORD:0 "$@"; do
    IFS=: read -r name type data <<<"$v"
    wine reg add "$KEY" /v "$name" /t "$type" /d "$data" /f >/dev/null 2>&1 || fail "reg add $v"
  done
}

start_x
store_settings timecolor:REG_SZ:7
start_tockel_past_box "Invalid data type for 'timecolor'"
pass "a REG_SZ \"7\" gives \"Invalid data type for 'timecolor'\" in a box captioned Tockel; the clock runs"

# Size, place and opacity came before the bad value and stay applied.
wait_for 5 geometry_is "$CLOCK" 300 200 250 250 || fail "values before the bad one: ${WIDTH}x$HEIGHT at ($X, $Y)"
stop_tockel
[ "$(reg_value timecolor)" = "REG_DWORD 0x1" ] || fail "timecolor after the close: $(reg_value timecolor)"
pass "the next close writes timecolor as REG_DWORD 1"

store_settings width:REG_BINARY:0102030405060708
start_tockel_past_box "Failed to get data for 'width'"
# The width keeps its default; the values after it still load (the stored
# place), and the stored height yields to the square rule.
wait_for 5 geometry_is "$CLOCK" 300 200 239 239 || fail "after a bad width: ${WIDTH}x$HEIGHT at ($X, $Y)"
pass "an eight-byte REG_BINARY gives \"Failed to get data for 'width'\"; the width keeps its default, the rest loads"
stop_tockel
[ "$(reg_value width)" = "REG_DWORD 0xef" ] || fail "width after the close: $(reg_value width)"
pass "the next close writes width as REG_DWORD 239"
