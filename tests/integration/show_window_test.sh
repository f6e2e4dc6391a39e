#!/usr/bin/env bash
# The show as a user meets it: a real X display, real input from another X client.
source "$(dirname "$0")/lib.sh"
start_display

# A key ends the show within a second, and the screen was covered in black meanwhile.
start_saver Sunset.scr /s
if wait_until 10 screen_black; then pass "the show covers the screen in black"; else fail "screen not covered"; fi
sleep 0.3
xdotool key a
screen_uncovered() { [ "$(screen_mean)" = 1 ]; }
if wait_until 1 screen_uncovered; then pass "a key ends the show within a second"; else fail "key did not end the show"; fi
if wait_until 5 stopped "$SAVER_PID"; then pass "the saver process ends"; else fail "saver still running"; fi
wait "$SAVER_PID" && pass "the show exits with code 0" || fail "show exit code $?"

# Mouse moves: twenty are tolerated, the twenty-first ends the show; a middle click never does.
# Each move waits until the server has seen it (--sync), since the server merges moves that
# queue up unread into one.
moves() {  # moves FIRST LAST: one synced move to a new position for each number
  local args=() i
  for i in $(seq "$1" "$2"); do args+=(mousemove --sync $((100 + i * 5)) $((100 + i * 3))); done
  xdotool "${args[@]}"
}
now_ms() { local t=${EPOCHREALTIME/./}; echo $((t / 1000)); }
mkdir -p "$SCRATCH/savers"
printf '[Set]\r\nMouseMove=1\r\n' > "$SCRATCH/savers/Mover.002"
start_saver Mover.scr /s
wait_until 10 screen_black || fail "mover: screen not covered"
sleep 0.3

# A second instance started meanwhile ends at once with code 0 and leaves the first alone.
started=$SECONDS
if "$SCRATCH/savers/Sunset.scr" /s; then pass "second instance exits with code 0"; else fail "second instance exit code $?"; fi
[ $((SECONDS - started)) -le 5 ] && pass "second instance ends at once" || fail "second instance lingered"
running "$SAVER_PID" && pass "first instance still runs" || fail "first instance gone"
kill "$SAVER_PID"; wait "$SAVER_PID" 2>/dev/null || true

# The saver's full-screen window is on screen: from then on it counts every move.
show_viewable() {
  local id
  for id in $(xwininfo -root -children | awk "/ ${SCREEN_W}x${SCREEN_H}\\+0\\+0 / {print \$1}"); do
    xwininfo -id "$id" | grep -q IsViewable && return 0
  done
  return 1
}

# The allowance is renewed every three seconds of the show, so each check runs in a fresh show.
# A renewal can only raise the count: the show ending within twenty moves, or exactly on the
# twenty-first, is a sure answer. A twenty-first move that does not end it is a failure when it
# went out within 2.5 s of the saver's start (its timer cannot have fired yet); a slower run may
# have seen a renewal and is repeated.
outcome="the twenty-first move did not end the show in any run"
for attempt in $(seq 1 10); do
  launched=$(now_ms)
  start_saver Mover.scr /s
  wait_until 10 show_viewable || { outcome="mover: no show window"; break; }
  xdotool click 2
  moves 1 20
  # Time for the saver to read the twentieth move and end, were that its last.
  sleep 0.3
  if stopped "$SAVER_PID"; then outcome="twenty moves and a middle click ended the show"; break; fi
  moves 21 21
  sent=$(($(now_ms) - launched))
  if wait_until 2 stopped "$SAVER_PID"; then outcome=""; break; fi
  if [ "$sent" -le 2500 ]; then outcome="the twenty-first move did not end the show"; break; fi
  echo "run $attempt took ${sent} ms to its last move and may have seen a renewal: repeated"
  kill "$SAVER_PID" 2>/dev/null || true; wait "$SAVER_PID" 2>/dev/null || true
done
if [ -z "$outcome" ]; then
  pass "twenty moves and a middle click leave the show running, the twenty-first move ends it"
else
  fail "$outcome"
fi
kill "$SAVER_PID" 2>/dev/null || true; wait "$SAVER_PID" 2>/dev/null || true

# The window that was active before the show is active again after it.
xmessage -geometry 300x100+50+50 "before the show" &
wait_until 5 xdotool search --limit 1 --name xmessage >/dev/null || fail "xmessage did not appear"
before=$(xdotool search --limit 1 --name xmessage)
xdotool windowfocus --sync "$before"
start_saver Sunset.scr /s
wait_until 10 screen_black || fail "focus: screen not covered"
[ "$(xdotool getwindowfocus)" != "$before" ] || fail "the show did not take the focus"
sleep 0.3
xdotool key a
wait_until 5 stopped "$SAVER_PID" || fail "focus: show did not end"
if [ "$(xdotool getwindowfocus)" = "$before" ]; then
  pass "the previously active window is active again"
else
  fail "focus after the show: $(xdotool getwindowfocus), expected $before"
fi

# A packaged saver named .EXE shows for every command line, and the show ends on a key even
# when the command line carries a window handle.
printf '[Set]\r\n' > "$SCRATCH/Direct.ini"
"$BUILD_DIR/tools/vandri-pack" --runtime "$BUILD_DIR/vandrisaver" --out "$SCRATCH/savers/Direct.EXE" \
  --settings "$SCRATCH/Direct.ini" >/dev/null
for args in "/c" "/p 1234" "/a 77"; do
  # shellcheck disable=SC2086
  "$SCRATCH/savers/Direct.EXE" $args &
  SAVER_PID=$!
  wait_until 10 screen_black || fail "direct run $args: screen not covered"
  sleep 0.3
  xdotool key a
  if wait_until 3 stopped "$SAVER_PID"; then
    pass "direct run $args: the show starts and a key ends it"
  else
    fail "direct run $args: a key did not end the show"
    kill "$SAVER_PID"
  fi
  wait "$SAVER_PID" 2>/dev/null || true
done

# The working folder is left empty of files after a normal end.
work=$(find "$XDG_RUNTIME_DIR" -maxdepth 1 -name 'Vandri*' -type d | head -n 1)
if [ -n "$work" ] && [ -d "$work/tmp" ] && [ -z "$(find "$work" -type f)" ]; then
  pass "working folder exists and holds no files"
else
  fail "working folder state: $(find "$XDG_RUNTIME_DIR" | tr '\n' ' ')"
fi

finish
