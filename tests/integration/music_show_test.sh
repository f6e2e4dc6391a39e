#!/usr/bin/env bash
# The music of a packed saver as a user hears it: two MP3s play through the saver's MPEG
# library one after the other, and the music ends with the show. The library's sound goes to a
# file here, so what was played can be compared with what mpg123 decodes.
source "$(dirname "$0")/lib.sh"
start_display

make="$SCRATCH/make"
mkdir -p "$make" "$SCRATCH/savers"
mp3() {  # mp3 NAME SECONDS FREQUENCY
  sox -n -r 44100 -c 2 -b 16 "$make/$1.wav" synth "$2" sine "$3" 2>/dev/null &&
    lame --quiet -b 128 "$make/$1.wav" "$make/$1"
}
mp3 first.mp3 1 440 && mp3 second.mp3 1 660 || fail "sox and lame made no MP3s"
mpg123 -q -s "$make/first.mp3" > "$make/expected.pcm"
mpg123 -q -s "$make/second.mp3" >> "$make/expected.pcm"

pack() {  # pack SAVER LOOP ITEMS...
  local saver=$1 loop=$2; shift 2
  local ini="$make/${saver%.scr}.ini" args=()
  { printf '[Set]\r\nKeyboardPress=1\r\nPlayMusic=1\r\nRandomMusic=0\r\nLoopMusic=%s\r\n\r\n[Music]\r\n' "$loop"
    for item in "$@"; do printf '%s=1\r\n' "$item"; args+=(--embed "$make/$item"); done
  } > "$ini"
  "$BUILD_DIR/tools/vandri-pack" --runtime "$BUILD_DIR/vandrisaver" --out "$SCRATCH/savers/$saver" \
    --settings "$ini" "${args[@]}" >/dev/null
}
size() { stat -c %s "$1" 2>/dev/null || echo 0; }
at_least() { [ "$(size "$1")" -ge "$2" ]; }

pack Tunes.scr 0 first.mp3 second.mp3 && pass "the packer makes a saver with music" \
  || fail "packing failed"
pcm="$SCRATCH/played.pcm"
MPEGDLL_OUTPUT="file:$pcm" "$SCRATCH/savers/Tunes.scr" /s &
SAVER_PID=$!
expected=$(size "$make/expected.pcm")
# Each end is noticed within a second, so both tracks are through in about four.
wait_until 15 at_least "$pcm" "$expected" && pass "both tracks played" \
  || fail "played $(size "$pcm") of $expected bytes"
sleep 2.5
cmp -s "$pcm" "$make/expected.pcm" && pass "first, then second, exactly as mpg123 decodes them, and no more" \
  || fail "what was played differs from the two tracks in order ($(size "$pcm") bytes)"
running "$SAVER_PID" && pass "the show goes on after the music" || fail "the show ended with its music"
xdotool key a
wait_until 5 stopped "$SAVER_PID" && wait "$SAVER_PID" && pass "a key ends the show, code 0" \
  || fail "the show did not end cleanly"
[ -f "$XDG_DATA_HOME/vandrisaver/system/MPEGDLL.DLL" ] && pass "the library was put in the system folder" \
  || fail "no library in $XDG_DATA_HOME/vandrisaver/system"

# With LoopMusic the track comes round again for as long as the show runs, and no longer. (The
# file takes the sound as fast as it is decoded, so each round is as long as the end takes to
# be noticed.)
pack Again.scr 1 first.mp3 || fail "packing the looping saver failed"
pcm="$SCRATCH/again.pcm"
MPEGDLL_OUTPUT="file:$pcm" "$SCRATCH/savers/Again.scr" /s &
SAVER_PID=$!
track=$(mpg123 -q -s "$make/first.mp3" | wc -c)
wait_until 15 at_least "$pcm" $((track * 2)) && pass "the looping track came round again" \
  || fail "played $(size "$pcm") bytes, not two rounds of $track"
# The music starts before the window shows; on a busy machine a key pressed before it covers
# the screen would reach no window.
wait_until 10 screen_black || fail "the looping show does not cover the screen"
xdotool key a
wait_until 5 stopped "$SAVER_PID" && wait "$SAVER_PID" || fail "the show with music did not end cleanly"
ended=$(size "$pcm")
sleep 2.5
[ "$(size "$pcm")" -eq "$ended" ] && pass "the music ended with the show" \
  || fail "after the show: $ended then $(size "$pcm") bytes"

# The show an X screen-saver host runs in its window is the whole show, music and all, and the
# music ends with it; the preview in a host window plays none. (A show that outlived its key,
# failed above, would hold the single-instance lock.)
if running "$SAVER_PID"; then kill -KILL "$SAVER_PID"; wait "$SAVER_PID" 2>/dev/null || true; fi
"$BUILD_DIR/tests/host_window" 152 112 > "$SCRATCH/host" &
HOST_PID=$!
wait_until 5 grep -q '^0x' "$SCRATCH/host" || fail "no host window"
host=$(head -n 1 "$SCRATCH/host")
pcm="$SCRATCH/hosted.pcm"
MPEGDLL_OUTPUT="file:$pcm" "$SCRATCH/savers/Again.scr" --window-id "$host" &
SAVER_PID=$!
wait_until 15 at_least "$pcm" $((track * 2)) && pass "the hosted show plays the saver's music" \
  || fail "the hosted show played $(size "$pcm") bytes, not two rounds of $track"
kill -TERM "$SAVER_PID"
wait_until 5 stopped "$SAVER_PID" && wait "$SAVER_PID" || fail "the hosted show did not end cleanly"
ended=$(size "$pcm")
sleep 2.5
[ "$(size "$pcm")" -eq "$ended" ] && pass "the music ended with the hosted show" \
  || fail "after the hosted show: $ended then $(size "$pcm") bytes"

pcm="$SCRATCH/preview.pcm"
MPEGDLL_OUTPUT="file:$pcm" "$SCRATCH/savers/Again.scr" /p "$host" &
SAVER_PID=$!
sleep 3
running "$SAVER_PID" && [ "$(size "$pcm")" -eq 0 ] && pass "the preview plays no music" \
  || fail "the preview played $(size "$pcm") bytes or ended"
kill "$HOST_PID"
wait_until 5 stopped "$SAVER_PID" && wait "$SAVER_PID" || fail "the preview did not end with its host"

finish
