#!/usr/bin/env bash
# The frame renderer as users and other tools call it: its command line, its inputs and the
# pictures it writes.
source "$(dirname "$0")/lib.sh"

FRAME="$BUILD_DIR/tools/vandri-frame"
cd "$SCRATCH"

# Two 161 x 97 pictures: a red and a blue field, one as PNG and one as binary PPM.
convert -size 161x97 xc:'#ff0000' old.png
convert -size 161x97 xc:'#0000ff' -depth 8 new.ppm

pixel() {  # pixel FILE X Y -> "r,g,b"
  convert "$1" -format "%[fx:int(255*p{$2,$3}.r)],%[fx:int(255*p{$2,$3}.g)],%[fx:int(255*p{$2,$3}.b)]" info:
}

# "Reveal from left" at 50: X = 81, so columns 0..80 are new and 81 on old.
if "$FRAME" --style 5 --progress 50 old.png new.ppm half.png &&
   [ "$(pixel half.png 80 50)" = "0,0,255" ] && [ "$(pixel half.png 81 50)" = "255,0,0" ] &&
   [ "$(identify -format '%wx%h' half.png)" = "161x97" ]; then
  pass "a frame between the ends"
else
  fail "a frame between the ends"
fi

if "$FRAME" --style 52 --progress 100 --step 10 old.png new.ppm end.png &&
   [ "$(compare -metric AE end.png new.ppm null: 2>&1)" = "0" ]; then
  pass "progress 100 is the new picture"
else
  fail "progress 100 is the new picture"
fi

# Step 4 makes 25 frames, shown after the old picture; step 30 makes 4 (30, 60, 90, 100).
if "$FRAME" --style 14 --progress all --seed 7 old.png new.ppm all.gif &&
   [ "$(identify all.gif | wc -l)" = 26 ] &&
   "$FRAME" --style 14 --progress all --step 30 old.png new.ppm four.gif &&
   [ "$(identify four.gif | wc -l)" = 5 ]; then
  pass "the whole transition as an animated GIF"
else
  fail "the whole transition as an animated GIF"
fi

LIST=$("$FRAME" --list)
if [ "$(printf '%s\n' "$LIST" | wc -l)" = 172 ] &&
   printf '%s\n' "$LIST" | grep -qx "$(printf '76\tUnven shred from bottom')" &&
   printf '%s\n' "$LIST" | grep -qx "$(printf '172\tChannel Mix')"; then
  pass "the style list"
else
  fail "the style list"
fi

convert -size 20x20 xc:white small.png
printf 'P6\n2 2\n255\nabc' > short.ppm
# Headers that claim far more pixels than the saver allows, and a PPM by another name.
printf 'P6\n1048576 1048576\n255\n' > huge.ppm
printf '\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x0f\x42\x3f\x00\x0f\x42\x3f\x08\x02\x00\x00\x00\x2e\x39\xce\x2b\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82' > huge.png
cp new.ppm new.dat
status() { "$FRAME" "$@" >/dev/null 2>&1 && echo 0 || echo $?; }
if [ "$(status --style 5 --progress 50 old.png small.png x.png)" = 1 ] &&
   [ "$(status --style 5 --progress 50 old.png short.ppm x.png)" = 1 ] &&
   [ "$(status --style 5 --progress 50 old.png huge.ppm x.png)" = 1 ] &&
   [ "$(status --style 5 --progress 50 huge.png new.ppm x.png)" = 1 ] &&
   [ "$(status --style 5 --progress 50 old.png new.dat x.png)" = 1 ] &&
   [ "$(status --style 5 --progress 50 old.png missing.png x.png)" = 1 ] &&
   [ "$(status --style 173 --progress 50 old.png new.ppm x.png)" = 2 ] &&
   [ "$(status --style 5 --progress 101 old.png new.ppm x.png)" = 2 ] &&
   [ "$(status --style 5 old.png new.ppm x.png)" = 2 ] &&
   [ "$(status --style 5 --progress 50 old.png new.ppm)" = 2 ] &&
   [ "$(status --style 5 --progress 50 old.png new.ppm no-such-folder/x.png)" = 1 ] &&
   [ ! -e x.png ]; then
  pass "bad input is refused"
else
  fail "bad input is refused"
fi

finish
