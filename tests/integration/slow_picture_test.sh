#!/usr/bin/env bash
# A crafted picture that would keep a decoder busy for a minute keeps no show from ending: a
# progressive JPEG of 4000 x 4000 pixels whose last scan is repeated a thousand times (a pass
# over all pixels each, for a few bytes). The show has put its first picture on screen and is at
# the crafted one's tick when Escape or SIGTERM comes, full screen and drawn on the root window
# alike; the show ends within a few seconds all the same.
source "$(dirname "$0")/lib.sh"
start_display

SAVERS=$SCRATCH/savers
mkdir -p "$SAVERS"
convert -size 64x48 xc:red "BMP3:$SAVERS/red.bmp"
convert -size 4000x4000 xc:gray50 -interlace JPEG "$SCRATCH/progressive.jpg"
last=$(LC_ALL=C grep -obUaP '\xFF\xDA' "$SCRATCH/progressive.jpg" | tail -1 | cut -d: -f1)
end=$(($(stat -c %s "$SCRATCH/progressive.jpg") - 2))
tail -c +$((last + 1)) "$SCRATCH/progressive.jpg" | head -c $((end - last)) > "$SCRATCH/scan"
{
  head -c "$end" "$SCRATCH/progressive.jpg"
  for _ in $(seq 985); do cat "$SCRATCH/scan"; done
  printf '\xff\xd9'
} > "$SAVERS/slow.jpg"

# settings SAVER: the red picture, then the slow one, a second each and without effect.
settings() {
  printf '[Set]\r\nOnlyEscKeyExit=1\r\nImageInterval=1\r\nImageSequence=0\r\nuseeffects=0\r\n' \
    > "$SAVERS/$1.002"
  printf '[Pictures]\r\n%s=1\r\n%s=1\r\n' "$SAVERS/red.bmp" "$SAVERS/slow.jpg" >> "$SAVERS/$1.002"
}

centre_red() {
  [ "$(import -window root -crop 1x1+$((SCREEN_W / 2))+$((SCREEN_H / 2)) \
    -format '%[fx:int(255*r)],%[fx:int(255*g)],%[fx:int(255*b)]' info: 2>/dev/null)" = "255,0,0" ]
}

# run_until_stopped LABEL HOW ARGS...: starts the saver with ARGS, waits for the red picture and
# the tick of the slow one, stops the show by HOW (escape or term), and expects the run to end
# within five seconds.
run_until_stopped() {
  local label=$1 how=$2; shift 2
  settings Slow
  start_saver Slow.scr "$@"
  wait_until 10 centre_red || fail "$label: the first picture never showed"
  # The slow picture's tick comes a second after the red one.
  sleep 2
  running "$SAVER_PID" || fail "$label: the show ended by itself"
  case "$how" in
    escape) xdotool key Escape ;;
    term) kill -TERM "$SAVER_PID" ;;
  esac
  if wait_until 5 stopped "$SAVER_PID"; then
    local status=0
    wait "$SAVER_PID" || status=$?
    [ "$status" -eq 0 ] && pass "$label: the show ends at once, with code 0" \
      || fail "$label: exit code $status"
  else
    fail "$label: the show still runs five seconds later"
    kill -KILL "$SAVER_PID" 2>/dev/null || true
    wait "$SAVER_PID" 2>/dev/null || true
  fi
}

run_until_stopped "Escape" escape /s
run_until_stopped "SIGTERM" term /s
run_until_stopped "SIGTERM on the root window" term --root

finish
