#!/usr/bin/env bash
# The settings dialog on a real display: /c opens it, a user clicks through its three pages,
# OK stores the choices in the settings document and Cancel stores nothing. A screenshot of
# each page is kept in BUILD/test-screens/ to be looked at.
source "$(dirname "$0")/lib.sh"
start_display

SHOTS="$BUILD_DIR/test-screens"
mkdir -p "$SHOTS"
mkdir -p "$SCRATCH/savers"
DOCUMENT="$SCRATCH/savers/Harbour.002"
printf '[Set]\r\nScrName=Evening Harbour\r\nAuthor=Ann Example\r\nWebsite=http://www.example.com\r\n' \
  > "$DOCUMENT"
printf 'ImageInterval=5\r\nImageSize=0\r\nMousePress=1\r\nShowCursor=0\r\nImageSequence=2\r\n' \
  >> "$DOCUMENT"
printf '[Music]\r\nsong.mp3=1\r\n' >> "$DOCUMENT"
# The builder's folder, named in the registry, holds the readme of a saver without a package.
mkdir -p "$SCRATCH/builder" "$XDG_CONFIG_HOME/vandrisaver"
printf 'Welcome to the Evening Harbour saver.\r\nSecond line of the readme.\r\n' \
  > "$SCRATCH/builder/readme.txt"
REGISTRY="$XDG_CONFIG_HOME/vandrisaver/registry"
printf '[Software\\Vandrisoft\\Harbour]\ns =%s\n' "$SCRATCH/builder" > "$REGISTRY"

# The dialog's window, once it is mapped; the id on stdout.
dialog_window() { xdotool search --name '^Image Saver Setting$' 2>/dev/null | head -1; }
dialog_shown() { [ -n "$(dialog_window)" ]; }

# click X Y: a click at client position (X, Y) of the dialog.
click() {
  xdotool mousemove --window "$WINDOW" "$1" "$2" click 1
  sleep 0.3
}

value_of() { grep -a "^$1=" "$DOCUMENT" | head -1 | cut -d= -f2 | tr -d '\r'; }

open_dialog() {  # open_dialog LABEL [SAVER]: a copy of the runtime unless a saver is named
  if [ -n "${2:-}" ]; then
    "$2" /c &
    SAVER_PID=$!
  else
    start_saver Harbour /c
  fi
  wait_until 20 dialog_shown || { fail "$1: no dialog window"; finish; exit 1; }
  WINDOW=$(dialog_window)
  sleep 0.5
}

# Client positions: page area at (17 + 4, 85 + 24); the controls' places within it.
PAGE_X=21
PAGE_Y=109

open_dialog "OK"
geometry=$(xdotool getwindowgeometry "$WINDOW" | awk '/Geometry/{print $2}')
[ "$geometry" = "503x350" ] && pass "the dialog's client area is 503x350" \
  || fail "the dialog is $geometry"
import -window root "$SHOTS/dialog-options.png"

# Options: Stretch to Screen, an interval of 42.
click $((PAGE_X + 20 + 8 + 6)) $((PAGE_Y + 11 + 58 + 8))
click $((PAGE_X + 204 + 140 + 20)) $((PAGE_Y + 11 + 47 + 10))
xdotool key ctrl+a
xdotool type --delay 50 42
sleep 0.3

# Exit Conditions, the second tab: Mouse Button Press off, then the cursor box on.
click 95 $((85 + 10))
import -window root "$SHOTS/dialog-exit-conditions.png"
click $((PAGE_X + 20 + 20 + 6)) $((PAGE_Y + 11 + 45 + 8))
click $((PAGE_X + 32 + 6)) $((PAGE_Y + 123 + 8))
import -window root "$SHOTS/dialog-exit-conditions-after.png"

# Readme, the third tab.
click 200 $((85 + 10))
import -window root "$SHOTS/dialog-readme.png"

click $((319 + 36)) $((315 + 12))
if wait_until 10 stopped "$SAVER_PID"; then
  pass "OK closes the dialog"
else
  fail "the dialog is still open after OK"
  kill "$SAVER_PID" 2>/dev/null || true
fi

check_value() {  # check_value KEY EXPECTED WHAT
  local got
  got=$(value_of "$1")
  [ "$got" = "$2" ] && pass "$3" || fail "$3: $1=$got, expected $2"
}
check_value ImageSize 2 "the size button clicked is stored"
check_value ImageInterval 42 "the interval typed is stored"
check_value MousePress 0 "the exit event clicked off is stored"
check_value ShowCursor 1 "the cursor box clicked on is stored"
check_value ImageSequence 2 "an untouched choice keeps its value"
check_value PlayMusic 1 "music stays on with a music list"

# Cancel: a change made and cancelled leaves the document as it was.
before=$(md5sum < "$DOCUMENT")
open_dialog "Cancel"
click $((PAGE_X + 20 + 8 + 6)) $((PAGE_Y + 11 + 20 + 8))
click $((401 + 36)) $((315 + 12))
if wait_until 10 stopped "$SAVER_PID"; then
  pass "Cancel closes the dialog"
else
  fail "the dialog is still open after Cancel"
  kill "$SAVER_PID" 2>/dev/null || true
fi
[ "$(md5sum < "$DOCUMENT")" = "$before" ] && pass "Cancel stores nothing" \
  || fail "Cancel changed the document"

# A packaged saver stores the choices for its user in the registry as well.
printf '[Set]\r\nImageInterval=5\r\n' > "$SCRATCH/Packed.ini"
"$BUILD_DIR/tools/vandri-pack" --runtime "$BUILD_DIR/vandrisaver" --out "$SCRATCH/Packed.scr" \
  --settings "$SCRATCH/Packed.ini" >/dev/null || fail "packing failed"
open_dialog "packaged" "$SCRATCH/Packed.scr"
click $((PAGE_X + 204 + 140 + 20)) $((PAGE_Y + 11 + 47 + 10))
xdotool key ctrl+a
xdotool type --delay 50 77
click $((319 + 36)) $((315 + 12))
wait_until 10 stopped "$SAVER_PID" || kill "$SAVER_PID" 2>/dev/null || true
stored=$(awk '/^\[/{inside = ($0 == "[Software\\Vandrisoft\\Packed.scr]")}
              inside && /^d ImageInterval=/{split($0, v, "="); print v[2]}' "$REGISTRY")
[ "$stored" = "77" ] && pass "a packaged saver's OK stores the interval in the registry" \
  || fail "the registry holds ImageInterval '$stored'"

finish
