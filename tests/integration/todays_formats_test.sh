#!/usr/bin/env bash
# A packed saver with one picture in each of today's formats (WebP, HEIC, AVIF, JPEG XL) shows
# each in the listed order, pixel for pixel as it was written; the frame renderer reads them too.
source "$(dirname "$0")/lib.sh"
start_display

mkdir -p "$SCRATCH/make"
cd "$SCRATCH/make"
# Screen-sized pictures, so fitting leaves them as they are: a flat top half that tells them
# apart and a gradient below, written by each format's own encoder from a PPM ImageMagick draws.
# The HEIF encoders round a little even when lossless: pictures are compared within 1%.
picture() {  # picture NAME TOP SHAPE GRADIENT
  convert -size "${SCREEN_W}x$((SCREEN_H / 2))" "xc:$2" -fill "$3" -draw "rectangle 900,100 1100,300" \
    \( -size "${SCREEN_W}x$((SCREEN_H / 2))" "gradient:$4" \) -append -depth 8 "$1.ppm"
}
picture webp red white red-navy
picture heic lime black lime-black
picture avif orange navy orange-purple
picture jxl teal yellow teal-white
formats=(webp heic avif jxl)
for f in "${formats[@]}"; do
  # The encoders keep a few tables for the life of the process; they are no part of the saver.
  ASAN_OPTIONS=detect_leaks=0 "$BUILD_DIR/tests/encode_picture" "$f" "$f.ppm" "picture.$f" \
    || fail "encoding the $f picture"
done
printf '[Set]\r\nImageInterval=2\r\nImageSequence=0\r\nuseeffects=0\r\nKeyboardPress=1\r\n\r\n[Pictures]\r\n' > Today.ini
for f in "${formats[@]}"; do printf 'picture.%s=1\r\n' "$f" >> Today.ini; done
"$BUILD_DIR/tools/vandri-pack" --runtime "$BUILD_DIR/vandrisaver" --out "$SCRATCH/Today.scr" \
  --settings Today.ini --embed picture.webp --embed picture.heic --embed picture.avif \
  --embed picture.jxl >/dev/null \
  && pass "the packer stores the four pictures" || { fail "packing failed"; finish; exit 1; }

# Two pixels of the top half, coarsely, tell the pictures apart; the screen a picture first
# appears on is compared whole with the picture it was written from afterwards.
signature() {
  convert "$1" -format '%[fx:round(4*p{200,200}.r)]%[fx:round(4*p{200,200}.g)]%[fx:round(4*p{200,200}.b)] %[fx:round(4*p{1000,200}.r)]%[fx:round(4*p{1000,200}.g)]%[fx:round(4*p{1000,200}.b)]' info: 2>/dev/null
}
declare -A picture_of
for f in "${formats[@]}"; do picture_of[$(signature "$f.ppm")]=$f; done
[ ${#picture_of[@]} -eq 4 ] || fail "the pictures cannot be told apart"

"$SCRATCH/Today.scr" /s &
SAVER_PID=$!
watch_pictures 5 "$SAVER_PID"
[ "${seen[*]}" = "webp heic avif jxl webp" ] \
  && pass "the pictures appear in the listed order, then from the start again" \
  || fail "pictures seen in this order: ${seen[*]:-none}"
for i in "${!seen[@]}"; do
  differing=$(compare -metric AE -fuzz 1% "$SCRATCH/seen$((i + 1)).png" "${seen[$i]}.ppm" null: 2>&1 || true)
  [ "$differing" = "0" ] && pass "the ${seen[$i]} picture is shown as it was written" \
    || fail "the ${seen[$i]} picture differs from what was written in $differing pixels"
done

xdotool key a
wait_until 5 stopped "$SAVER_PID" && pass "a key ends the show" || fail "the show did not end"

# The frame renderer: at progress 100 the frame is the new picture, whatever its format.
for pair in "webp heic" "avif jxl" "jxl webp"; do
  set -- $pair
  if "$BUILD_DIR/tools/vandri-frame" --style 5 --progress 100 "picture.$1" "picture.$2" frame.png &&
     [ "$(compare -metric AE -fuzz 1% frame.png "$2.ppm" null: 2>&1)" = "0" ]; then
    pass "vandri-frame reads $1 and $2"
  else
    fail "vandri-frame with $1 and $2"
  fi
done
finish
