#!/usr/bin/env bash
# A running show asked to stop (an X saver host sends SIGTERM, a logout SIGHUP, a terminal
# SIGINT) or losing its X server ends the normal way: exit code 0, the unpacked files removed
# from the working folder, the single-instance lock released for the next saver.
source "$(dirname "$0")/lib.sh"
start_display

mkdir -p "$SCRATCH/make" "$SCRATCH/savers"
printf '[Set]\r\n' > "$SCRATCH/make/Stop.ini"
"$BUILD_DIR/tools/vandri-pack" --runtime "$BUILD_DIR/vandrisaver" --out "$SCRATCH/savers/Stop.scr" \
  --settings "$SCRATCH/make/Stop.ini" >/dev/null || fail "packing failed"
work="$XDG_RUNTIME_DIR/Vandri"

# start_show: the packaged show with every stop signal at its default, as a desktop starts it
# (a background job of this script would ignore SIGINT).
start_show() {
  env --default-signal=TERM,HUP,INT "$SCRATCH/savers/Stop.scr" /s &
  SAVER_PID=$!
  wait_until 10 screen_black || fail "$1: screen not covered"
  [ -f "$work/Stop.ini" ] || fail "$1: no unpacked document in the working folder"
}

# ends_normally LABEL: the show ended by itself with code 0 and left no files behind.
ends_normally() {
  if wait_until 5 stopped "$SAVER_PID"; then
    local status=0
    wait "$SAVER_PID" || status=$?
    [ "$status" -eq 0 ] && pass "$1: the run ends with code 0" || fail "$1: exit code $status"
  else
    fail "$1: the saver still runs"
    kill -KILL "$SAVER_PID" 2>/dev/null || true
  fi
  [ -z "$(find "$work" -type f)" ] && pass "$1: the working folder is emptied" \
    || fail "$1: files left: $(find "$work" -type f | tr '\n' ' ')"
}

for signal in TERM HUP INT; do
  # Each show starting at all shows the previous one released the lock.
  start_show "SIG$signal"
  sleep 0.3
  kill -"$signal" "$SAVER_PID"
  ends_normally "SIG$signal"
done

start_show "lost display"
sleep 0.3
kill "$XVFB_PID"
XVFB_PID=""
ends_normally "lost display"

start_display
start_show "after the lost display"
xdotool key a
wait_until 5 stopped "$SAVER_PID" && pass "the lock was released: the next show runs and ends" \
  || fail "the next show did not end"

finish
