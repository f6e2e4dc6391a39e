#!/usr/bin/env bash
# A saver made by the packer, as a user runs it: its package is unpacked for the run, its
# settings document and the user's registry preferences decide the exit rules, and the working
# folder is emptied afterwards.
source "$(dirname "$0")/lib.sh"
start_display

mkdir -p "$SCRATCH/make" "$SCRATCH/savers"
printf '[Set]\r\nKeyboardPress=1\r\nMousePress=0\r\n\r\n[Pictures]\r\na**b.jpg=1\r\n' > "$SCRATCH/make/Sunset.ini"
head -c 5000 /dev/urandom > "$SCRATCH/make/a=b.jpg"
"$BUILD_DIR/tools/vandri-pack" --runtime "$BUILD_DIR/vandrisaver" --out "$SCRATCH/savers/Sunset.scr" \
  --settings "$SCRATCH/make/Sunset.ini" --embed "$SCRATCH/make/a=b.jpg" >/dev/null \
  && pass "the packer makes a saver" || fail "packing failed"

# The user chose "only Escape ends the show" for this saver file.
mkdir -p "$XDG_CONFIG_HOME/vandrisaver"
printf '[Software\\Vandrisoft\\Sunset.scr]\nd OnlyEscKeyExit=1\n' > "$XDG_CONFIG_HOME/vandrisaver/registry"

"$SCRATCH/savers/Sunset.scr" /s &
SAVER_PID=$!
wait_until 10 screen_black && pass "the packaged show covers the screen" || fail "screen not covered"
work="$XDG_RUNTIME_DIR/Vandri"
[ -f "$work/Sunset.ini" ] && pass "the settings document is unpacked into the working folder" \
  || fail "no unpacked document in $work: $(ls -A "$work" 2>&1)"

sleep 0.3
xdotool key a click 1
sleep 0.5
running "$SAVER_PID" && pass "with Escape only, other keys and clicks leave the show running" \
  || fail "the show ended on a key the user turned off"
xdotool key Escape
wait_until 3 stopped "$SAVER_PID" && pass "Escape ends the packaged show" || fail "Escape did not end it"
wait "$SAVER_PID" && pass "exit code 0" || fail "exit code $?"
[ -d "$work/tmp" ] && [ -z "$(find "$work" -type f)" ] && pass "the working folder is emptied" \
  || fail "files left: $(find "$work" -type f | tr '\n' ' ')"

# Without the preference the document's rule holds: any key ends the show.
rm "$XDG_CONFIG_HOME/vandrisaver/registry"
"$SCRATCH/savers/Sunset.scr" /s &
SAVER_PID=$!
wait_until 10 screen_black || fail "screen not covered"
sleep 0.3
xdotool key a
wait_until 3 stopped "$SAVER_PID" && pass "without the preference a key ends the show" \
  || fail "a key did not end the show"

finish
