#!/usr/bin/env bash
# Two MP3s of a packed saver as a desktop's sound server plays them: a private PulseAudio server
# with a null sink, recorded from its monitor. The first track sounds whole, then the second,
# and nothing of the first comes after the second began (a file sink takes the sound as fast as
# it comes and cannot show when it is heard).
source "$(dirname "$0")/lib.sh"
start_display

make="$SCRATCH/make"
mkdir -p "$make" "$SCRATCH/savers"
for tone in "first.mp3 440" "second.mp3 880"; do
  set -- $tone
  sox -n -r 44100 -c 2 -b 16 "$make/$1.wav" synth 1.5 sine "$2" 2>/dev/null &&
    lame --quiet -b 128 "$make/$1.wav" "$make/$1" || fail "sox and lame made no $1"
done

export PULSE_SERVER="unix:$SCRATCH/pulse.socket"
pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=no --disable-shm=yes \
  -L "module-native-protocol-unix auth-anonymous=1 socket=$SCRATCH/pulse.socket" \
  -L "module-null-sink sink_name=vandri" -L "module-default-device-restore" \
  >"$SCRATCH/pulse.log" 2>&1 &
PULSE_PID=$!
wait_until 10 pactl info >/dev/null 2>&1 || { cat "$SCRATCH/pulse.log"; fail "no PulseAudio server"; finish; exit 1; }
pactl set-default-sink vandri
parec --device=vandri.monitor --raw --format=s16le --rate=44100 --channels=2 --latency-msec=20 \
  >"$SCRATCH/heard.raw" &
RECORD_PID=$!

{ printf '[Set]\r\nKeyboardPress=1\r\nPlayMusic=1\r\nRandomMusic=0\r\nLoopMusic=0\r\n\r\n'
  printf '[Music]\r\nfirst.mp3=1\r\nsecond.mp3=1\r\n'; } >"$make/tunes.ini"
"$BUILD_DIR/tools/vandri-pack" --runtime "$BUILD_DIR/vandrisaver" --out "$SCRATCH/savers/Tunes.scr" \
  --settings "$make/tunes.ini" --embed "$make/first.mp3" --embed "$make/second.mp3" >/dev/null \
  || fail "packing failed"
"$SCRATCH/savers/Tunes.scr" /s &
SAVER_PID=$!

# Runs of at least 50 ms, as "KIND SECONDS" lines; shorter ones are a window across a change.
heard() { "$BUILD_DIR/tests/tone_runs" <"$SCRATCH/heard.raw" | awk '$2 >= 0.05'; }
# The second track has sounded and silence has followed it.
second_over() { heard | awk '$1 == "B" { b = 1 } b && $1 == "-" { found = 1 } END { exit !found }'; }
wait_until 40 second_over || fail "the second track did not sound to its end"
xdotool key a
wait_until 10 stopped "$SAVER_PID" && wait "$SAVER_PID" || fail "the show did not end cleanly"
kill "$RECORD_PID"
wait "$RECORD_PID" 2>/dev/null || true

runs=$(heard | awk '$1 != "-"')
echo "$runs" | awk '{ printf "  %s %s\n", $1, $2 }'
[ "$(echo "$runs" | awk '{ printf "%s", $1 }')" = "AB" ] \
  && pass "the first track, then the second, each in one piece, and nothing after" \
  || fail "heard: $(echo $runs)"
echo "$runs" | awk '$2 < 1.4 { short = 1 } END { exit short }' \
  && pass "each track sounded whole" || fail "a track was cut short: $(echo $runs)"
kill "$PULSE_PID"
wait "$PULSE_PID" 2>/dev/null || true
finish
