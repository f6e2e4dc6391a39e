#!/usr/bin/env bash
# The saver inside windows of other clients: the preview in a 152 x 112 host window as the display
# settings make one, and the show in a window an X screen-saver host hands over.
source "$(dirname "$0")/lib.sh"
start_display

SAVERS=$SCRATCH/savers
mkdir -p "$SAVERS"
convert -size 324x244 xc:red "BMP3:$SAVERS/red.bmp"
convert -size 324x244 xc:lime "BMP3:$SAVERS/green.bmp"
# Four quadrants, one pixel each: red, green / yellow, white.
convert \( xc:red xc:lime +append \) \( xc:yellow xc:white +append \) -append -type TrueColor \
  "BMP3:$SAVERS/quadrants.bmp"

# settings SAVER [LINES]: pictures red and green, a second each, shown without effect on blue.
settings() {
  printf '[Set]\r\nBackgroundColor=16711680\r\nImageInterval=1\r\nuseeffects=0\r\n%s' "${2:-}" \
    > "$SAVERS/$1.002"
  printf '[Pictures]\r\n%s=1\r\n%s=1\r\n' "$SAVERS/red.bmp" "$SAVERS/green.bmp" >> "$SAVERS/$1.002"
}

# A host window of another client, 152 x 112, noting the input that reaches it in HOST_INPUT;
# sets HOST_PID and HOST.
HOSTS=0
start_host() {
  HOSTS=$((HOSTS + 1))
  HOST_INPUT=$SCRATCH/host-input-$HOSTS
  "$BUILD_DIR/tests/host_window" 152 112 > "$HOST_INPUT" &
  HOST_PID=$!
  wait_until 5 grep -q '^0x' "$HOST_INPUT" || fail "no host window"
  HOST=$(head -n 1 "$HOST_INPUT")
}
stop_host() { kill "$HOST_PID" 2>/dev/null; wait "$HOST_PID" 2>/dev/null || true; }

# host_shows COLOUR [GEOMETRY]: the part of the host (all but its first row and column unless
# told) is that one colour.
host_shows() {
  local area=${2:-151x111+1+1}
  [ "$(import -window "$HOST" -depth 8 -crop "$area" +repage -format '%k %[hex:u.p{0,0}]' info: 2>/dev/null)" = "1 $1" ]
}
# pixel_is X Y COLOUR
pixel_is() {
  [ "$(import -window "$HOST" -depth 8 -format "%[hex:u.p{$1,$2}]" info: 2>/dev/null)" = "$3" ]
}

# The live preview covers the host and shows the pictures in turn; it ends with its host.
settings Preview
start_host
start_saver Preview.scr /p "$HOST"
if wait_until 10 host_shows FF0000; then pass "the live preview covers its host with the first picture"
else fail "the host does not show the first picture"; fi
if wait_until 4 host_shows 00FF00; then pass "the live preview goes on to the next picture"
else fail "the preview did not go on"; fi
child=$(xwininfo -children -id "$HOST" | awk '/162x122\+0\+0/ {print $1; exit}')
[ -n "$child" ] && pass "the preview's window is the host's size and ten pixels more" \
  || fail "no 162x122 child in the host: $(xwininfo -children -id "$HOST" | tail -n +7)"
stop_host
if wait_until 5 stopped "$SAVER_PID"; then pass "the preview ends with its host"; else fail "preview outlived its host"; fi
wait "$SAVER_PID" && pass "the preview exits with code 0" || fail "preview exit code $?"

# The static preview: the picture stretched to 152 x 112 at (4, 4) on black.
settings Still "$(printf 'Build_UseStaticPreview=1\r\nBuild_StaticImage=%s\r\n' "$SAVERS/quadrants.bmp")"
start_host
start_saver Still.scr /p "$HOST"
stretched() {
  pixel_is 2 2 000000 && pixel_is 79 59 FF0000 && pixel_is 80 59 00FF00 && pixel_is 79 60 FFFF00 &&
    pixel_is 151 111 FFFFFF
}
if wait_until 10 stretched; then pass "the static preview shows its picture stretched at (4, 4)"
else fail "the static preview shows $(import -window "$HOST" -depth 8 -format '%[hex:u.p{2,2}] %[hex:u.p{79,59}] %[hex:u.p{80,59}] %[hex:u.p{79,60}]' info:)"; fi
kill "$SAVER_PID"; wait "$SAVER_PID" 2>/dev/null || true
stop_host

# Its picture missing, the live preview takes its place.
settings Still "$(printf 'Build_UseStaticPreview=1\r\nBuild_StaticImage=%s\r\n' "$SAVERS/gone.bmp")"
start_host
start_saver Still.scr /p "$HOST"
if wait_until 10 host_shows FF0000; then pass "a missing static picture falls back to the live preview"
else fail "no live preview without the static picture"; fi
kill "$SAVER_PID"; wait "$SAVER_PID" 2>/dev/null || true
stop_host

# --window-id: the show fills the window it is given (324 x 244 fitted to 148 x 112 in the
# middle), leaves keys and clicks to the host, and ends on the host's stop signal.
settings Hack
start_host
start_saver Hack.scr --window-id "$HOST"
if wait_until 10 host_shows FF0000 144x112+4+0 && host_shows FF0000 1x112+2+0 && host_shows 0000FF 2x112+0+0
then pass "--window-id shows the show in the given window"; else fail "the given window does not show the show"; fi
xdotool windowfocus "$HOST" 2>/dev/null
sleep 0.3
xdotool mousemove --window "$HOST" 50 50 key a key Escape click 1
sleep 1
running "$SAVER_PID" && pass "keys and clicks leave the hosted show running" || fail "the hosted show ended on input"
if wait_until 2 grep -q "button 1" "$HOST_INPUT" && grep -q "key a" "$HOST_INPUT" && grep -q "key Escape" "$HOST_INPUT"
then pass "the keys and clicks reach the host"; else fail "the host got only: $(tail -n +2 "$HOST_INPUT" | tr '\n' ' ')"; fi
kill -TERM "$SAVER_PID"
wait_until 5 stopped "$SAVER_PID" || fail "the hosted show ignored its stop signal"
wait "$SAVER_PID" && pass "the hosted show ends on the host's signal with code 0" || fail "hosted show exit code $?"

# --root with XSCREENSAVER_WINDOW: the window the host names, not the root.
XSCREENSAVER_WINDOW=$HOST start_saver Hack.scr --root
if wait_until 10 host_shows FF0000 144x112+4+0; then pass "--root draws into the window XSCREENSAVER_WINDOW names"
else fail "XSCREENSAVER_WINDOW ignored"; fi
kill -TERM "$SAVER_PID"; wait "$SAVER_PID" 2>/dev/null || true
stop_host

finish
