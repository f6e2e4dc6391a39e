#!/usr/bin/env bash
# The show's frame-rate readout (--fps, -fps): drawn in the lower left corner of the show, one
# line per transition on standard error naming the style and as many frames as the speed
# setting gives; without the option the show looks and prints as ever.
source "$(dirname "$0")/lib.sh"
start_display

mkdir -p "$SCRATCH/make"
cd "$SCRATCH/make"
convert -size "${SCREEN_W}x${SCREEN_H}" xc:'#3366CC' -depth 8 blue.png
convert -size "${SCREEN_W}x${SCREEN_H}" xc:'#CC9933' -depth 8 ochre.png
# Speed 3: 25 frames of at least 30 ms; style 1 only.
printf '[Set]\r\nImageInterval=3\r\nImageSequence=0\r\nuseeffects=1,\r\nEffectSpeed2=3\r\n\r\n' > Two.ini
printf '[Pictures]\r\nblue.png=1\r\nochre.png=1\r\n' >> Two.ini
"$BUILD_DIR/tools/vandri-pack" --runtime "$BUILD_DIR/vandrisaver" --out "$SCRATCH/Two.scr" \
  --settings Two.ini --embed blue.png --embed ochre.png >/dev/null || { fail "packing failed"; finish; exit 1; }

pixel() { convert "$SCRATCH/shot.xwd" -format "%[hex:p{$1,$2}]" info: 2>/dev/null; }
# Share of the pixels of the lower left corner (where the readout goes) that are white.
white_share() {
  convert "$SCRATCH/shot.xwd" -crop "160x30+8+$((SCREEN_H - 38))" +repage -fuzz 10% \
    -fill black +opaque white -format '%[fx:mean]' info: 2>/dev/null
}
transition_lines() { grep -c '^fps: ' "$SCRATCH/err.txt" 2>/dev/null || true; }
two_transitions() { [ "$(transition_lines)" -ge 2 ]; }

for option in --fps -fps; do
  "$SCRATCH/Two.scr" /s "$option" 2> "$SCRATCH/err.txt" &
  SAVER_PID=$!
  wait_until 20 two_transitions || fail "$option: fewer than two transition lines: $(cat "$SCRATCH/err.txt")"
  # The readout is redrawn every half second; after the second transition it tells of that one.
  sleep 1
  xwd -root -silent > "$SCRATCH/shot.xwd"
  kill "$SAVER_PID"; wait "$SAVER_PID" 2>/dev/null || true

  lines=$(grep '^fps: ' "$SCRATCH/err.txt")
  echo "$lines"
  if [ "$(echo "$lines" | grep -cE "^fps: style 1 \(Expand from right\) ${SCREEN_W}x${SCREEN_H}: 25 frames in [0-9.]+ s, nominal 0\.720 s \([-+][0-9.]+%\); slowest frame: compose [0-9.]+ ms, paint [0-9.]+ ms$")" -ge 2 ]; then
    pass "$option: each transition prints its style, size, 25 frames and nominal 0.72 s"
  else
    fail "$option: transition lines: $lines"
  fi
  [ "$(pixel 600 400)" = "CC9933" ] && pass "$option: the second picture is on screen" \
    || fail "$option: centre shows $(pixel 600 400)"
  # The readout's black box sits in the lower left corner, with white text on it.
  [ "$(pixel 9 $((SCREEN_H - 10)))" = "000000" ] && pass "$option: the readout's box is in the lower left corner" \
    || fail "$option: lower left corner shows $(pixel 9 $((SCREEN_H - 10)))"
  share=$(white_share)
  awk -v s="$share" 'BEGIN { exit !(s > 0.02 && s < 0.6) }' \
    && pass "$option: the readout's text is written there ($share white)" \
    || fail "$option: no readout text in the corner ($share white)"
  [ "$(pixel $((SCREEN_W - 9)) $((SCREEN_H - 10)))" = "CC9933" ] \
    && pass "$option: the lower right corner shows the picture" || fail "$option: lower right corner covered"
done

# Without the option: nothing drawn, nothing printed.
"$SCRATCH/Two.scr" /s 2> "$SCRATCH/err.txt" &
SAVER_PID=$!
second_picture() { xwd -root -silent > "$SCRATCH/shot.xwd" && [ "$(pixel 600 400)" = "CC9933" ]; }
wait_until 20 second_picture || fail "without --fps: the second picture did not come"
sleep 1
xwd -root -silent > "$SCRATCH/shot.xwd"
kill "$SAVER_PID"; wait "$SAVER_PID" 2>/dev/null || true
[ "$(pixel 9 $((SCREEN_H - 10)))" = "CC9933" ] && pass "without --fps the corner shows the picture" \
  || fail "without --fps the corner shows $(pixel 9 $((SCREEN_H - 10)))"
[ "$(transition_lines)" = 0 ] && pass "without --fps nothing is printed" \
  || fail "without --fps: $(cat "$SCRATCH/err.txt")"
finish
