#!/usr/bin/env bash
# Keys that steer a packed show of three pictures in order without ending it: Right shows the
# next picture at once, Left brings the one before back, Space holds a picture past its
# interval and again lets the show run on; Escape still ends the show.
source "$(dirname "$0")/lib.sh"
start_display

mkdir -p "$SCRATCH/make"
cd "$SCRATCH/make"
for c in red lime blue; do convert -size "${SCREEN_W}x${SCREEN_H}" "xc:$c" -depth 8 "$c.png"; done
printf '[Set]\r\nImageInterval=60\r\nImageSequence=0\r\nuseeffects=0,\r\nSteeringKeys=1\r\n\r\n' > Steer.ini
printf '[Pictures]\r\nred.png=1\r\nlime.png=1\r\nblue.png=1\r\n' >> Steer.ini
"$BUILD_DIR/tools/vandri-pack" --runtime "$BUILD_DIR/vandrisaver" --out "$SCRATCH/Steer.scr" \
  --settings Steer.ini --embed red.png --embed lime.png --embed blue.png >/dev/null \
  && pass "the packer stores the three pictures" || { fail "packing failed"; finish; exit 1; }

# The middle of the screen tells the pictures apart; the corner where the mark shows is not
# looked at.
shown() { import -window root -depth 8 -format '%[hex:u.p{640,400}]' info: 2>/dev/null; }
declare -A hex=([red]=FF0000 [lime]=00FF00 [blue]=0000FF)
showing() { [ "$(shown)" = "${hex[$1]:-$1}" ]; }

# With a minute's interval, every change of picture comes from a key.
"$SCRATCH/Steer.scr" /s &
SAVER_PID=$!
wait_until 20 showing red && pass "the first picture shows" || fail "first picture: $(shown)"
xdotool key Right
wait_until 10 showing lime && pass "Right shows the second picture at once" \
  || fail "after Right: $(shown)"
xdotool key Left
wait_until 10 showing red && pass "Left brings the first picture back" || fail "after Left: $(shown)"
xdotool key Next
wait_until 10 showing lime && pass "Page Down steps on along the pictures shown" \
  || fail "after Page Down: $(shown)"
running "$SAVER_PID" && pass "the keys leave the show running" || fail "the show ended"
xdotool key Escape
wait_until 10 stopped "$SAVER_PID" && pass "Escape ends the show" || fail "Escape did not end it"
wait "$SAVER_PID" 2>/dev/null || true

# A one-second interval: Space holds whichever picture is up, for several intervals.
"$SCRATCH/Steer.scr" /s --interval 1 &
SAVER_PID=$!
wait_until 20 showing red || fail "held show: first picture $(shown)"
xdotool key space
sleep 0.5
held=$(shown)
changed=""
for _ in $(seq 1 40); do
  [ "$(shown)" = "$held" ] || { changed=yes; break; }
  sleep 0.1
done
[ -z "$changed" ] && pass "Space holds the picture past its interval" \
  || fail "the held picture changed to $(shown)"
xdotool key space
not_held() { ! showing "$held"; }
wait_until 10 not_held && pass "a second Space lets the show run on" || fail "the show stays held"
xdotool key Escape
wait_until 10 stopped "$SAVER_PID" && pass "Escape ends the held show" || fail "Escape did not end it"
wait "$SAVER_PID" 2>/dev/null || true

finish
