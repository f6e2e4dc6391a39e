#!/usr/bin/env bash
# The saver without a package shows a folder: the one given with --folder, its own pictures in
# name order, then its subfolders', each once per round; or, in an X screen-saver host's window,
# the folder chosen in xscreensaver's settings. Options with bad values are refused with exit 2.
source "$(dirname "$0")/lib.sh"
start_display

mkdir -p "$SCRATCH/photos/a" "$SCRATCH/photos/b" "$SCRATCH/photos/.hidden"
cd "$SCRATCH/photos"
# Screen-sized, so each is shown pixel for pixel; two pixels tell them apart.
convert -size "${SCREEN_W}x${SCREEN_H}" xc:navy -fill white -draw "rectangle 900,500 1100,700" zz.png
convert -size "${SCREEN_W}x${SCREEN_H}" xc:firebrick a/one.png
convert -size "${SCREEN_W}x${SCREEN_H}" xc:seagreen -fill gold -draw "rectangle 100,100 300,300" b/two.jpg
convert -size "${SCREEN_W}x${SCREEN_H}" xc:yellow .hidden/never.png
echo "not a picture" > notes.txt
signature() { convert "$1" -format '%[fx:round(8*p{200,200}.r)]%[fx:round(8*p{200,200}.g)]%[fx:round(8*p{200,200}.b)] %[fx:round(8*p{1000,600}.r)]%[fx:round(8*p{1000,600}.g)]%[fx:round(8*p{1000,600}.b)]' info: 2>/dev/null; }
declare -A picture_of
for p in zz.png a/one.png b/two.jpg .hidden/never.png; do picture_of[$(signature "$p")]=$(basename "${p%.*}"); done
[ ${#picture_of[@]} -eq 4 ] || fail "the pictures cannot be told apart"
cd "$SCRATCH"

start_saver Folder /s --folder "$SCRATCH/photos" --order in-order --interval 1 --effects none
watch_pictures 4 "$SAVER_PID"
[ "${seen[*]}" = "zz one two zz" ] \
  && pass "--folder shows the folder's pictures, then its subfolders', then starts again" \
  || fail "pictures seen in this order: ${seen[*]:-none}"
xdotool key a
wait_until 10 stopped "$SAVER_PID" && pass "a key ends the folder show" || fail "the show did not end"

# Run by a host, a saver without pictures shows xscreensaver's image folder.
printf 'mode:\t\tone\nimageDirectory:\t%s\nlock:\t\tFalse\n' "$SCRATCH/photos/b" > "$HOME/.xscreensaver"
start_saver Hosted --root --effects none
watch_pictures 1 "$SAVER_PID"
[ "${seen[*]}" = "two" ] && pass "a host's show takes xscreensaver's imageDirectory" \
  || fail "the host's show showed: ${seen[*]:-nothing}"
kill -TERM "$SAVER_PID"
wait_until 10 stopped "$SAVER_PID" && pass "the host ends the show" || fail "SIGTERM did not end it"

# Refused values end the program at once, before any window, saying what is wrong.
for bad in "--speed 9" "--interval 0" "--effects 1-200" "--order backwards" \
           "--folder $SCRATCH/photos/notes.txt" "--fade"; do
  rc=0
  # shellcheck disable=SC2086
  "$BUILD_DIR/vandrisaver" /s $bad >"$SCRATCH/out.txt" 2>"$SCRATCH/err.txt" || rc=$?
  option=${bad%% *}
  [ $rc -eq 2 ] && grep -q -- "$option" "$SCRATCH/err.txt" \
    && pass "$bad is refused with exit code 2" \
    || fail "$bad: exit code $rc, said: $(head -c 300 "$SCRATCH/err.txt")"
done
rc=0
"$BUILD_DIR/vandrisaver" --help >"$SCRATCH/out.txt" 2>&1 || rc=$?
[ $rc -eq 0 ] && grep -q -- "--folder DIR" "$SCRATCH/out.txt" && grep -q -- "--order" "$SCRATCH/out.txt" \
  && pass "--help lists the options" || fail "--help: exit code $rc"
finish
