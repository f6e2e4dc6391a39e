#!/usr/bin/env bash
# Cover windows on a display with two monitors: Xvfb with Xinerama, a 400x300 primary screen and
# an 800x600 second one. The unit tests of the cover windows skip without a second monitor;
# here they must run.
source "$(dirname "$0")/lib.sh"
start_display +xinerama -screen 0 400x300x24 -screen 1 800x600x24

heads=$(xdpyinfo -ext XINERAMA 2>/dev/null | grep -c 'head #' || true)
[ "$heads" -eq 2 ] && pass "the display has two monitors" || fail "monitors: $heads"

output=$("$BUILD_DIR/tests/unit_tests" --gtest_filter='CoverWindowsTest.*' 2>&1) && status=0 || status=$?
echo "$output" | grep -E '^\[ *(OK|FAILED|SKIPPED) *\]|Failure' || true
if [ "$status" -eq 0 ] && ! echo "$output" | grep -q 'SKIPPED' &&
  echo "$output" | grep -q 'OK \] CoverWindowsTest'; then
  pass "cover windows mirror the show; without mirroring one window spans the monitors"
else
  fail "cover window tests (exit $status)"
fi

finish
