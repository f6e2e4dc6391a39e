#!/usr/bin/env bash
# A packed saver whose three pictures are stored the three ways a package holds media (embedded
# as they are, embedded inside a ZIP archive of their own, in the package archive) shows them
# in the listed order, each exactly as its file is, one after the other without an effect.
source "$(dirname "$0")/lib.sh"
start_display

mkdir -p "$SCRATCH/make"
cd "$SCRATCH/make"
# Screen-sized pictures, so fitting leaves them pixel for pixel as they are; small files, as the
# package archive holds only small ones.
convert -size "${SCREEN_W}x${SCREEN_H}" gradient:red-navy -depth 8 plain.png
convert -size "${SCREEN_H}x${SCREEN_W}" gradient:lime-black -rotate 90 -depth 8 zipped.png
convert -size "${SCREEN_W}x${SCREEN_H}" xc:orange -fill navy -draw "circle 640,400 640,100" \
  -fill white -draw "rectangle 0,0 400,300" -depth 8 archived.png
printf '[Set]\r\nImageInterval=2\r\nImageSequence=0\r\nuseeffects=0\r\nKeyboardPress=1\r\n\r\n' > Three.ini
printf '[Pictures]\r\nplain.png=1\r\nzipped.png=1\r\narchived.png=1\r\n' >> Three.ini
"$BUILD_DIR/tools/vandri-pack" --runtime "$BUILD_DIR/vandrisaver" --out "$SCRATCH/Three.scr" \
  --settings Three.ini --embed plain.png --embed-zip zipped.png --archive archived.png >/dev/null \
  && pass "the packer stores the three pictures" || { fail "packing failed"; finish; exit 1; }

# Three pixels tell the pictures apart; the screen a picture first appears on is compared
# whole with the picture's file afterwards.
signature() { convert "$1" -format '%[pixel:p{200,200}] %[pixel:p{1000,600}] %[pixel:p{5,795}]' info: 2>/dev/null; }
declare -A picture_of
for p in plain zipped archived; do picture_of[$(signature "$p.png")]=$p; done

"$SCRATCH/Three.scr" /s &
SAVER_PID=$!
watch_pictures 4 "$SAVER_PID"
[ "${seen[*]}" = "plain zipped archived plain" ] \
  && pass "the pictures appear in the listed order, then from the start again" \
  || fail "pictures seen in this order: ${seen[*]:-none}"
for i in "${!seen[@]}"; do
  differing=$(compare -metric AE -fuzz 1% "$SCRATCH/seen$((i + 1)).png" "${seen[$i]}.png" null: 2>&1 || true)
  [ "$differing" = "0" ] && pass "${seen[$i]}.png is shown exactly as its file" \
    || fail "${seen[$i]}.png differs from its file in $differing pixels"
done

xdotool key a
wait_until 5 stopped "$SAVER_PID" && pass "a key ends the show" || fail "the show did not end"
finish
