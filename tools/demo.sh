#!/usr/bin/env bash
# Packs a demo saver from generated pictures and runs its show: full screen on the user's
# display, or for a few seconds on a private Xvfb with what was on screen written to demo-out/.
set -euo pipefail
BUILD_DIR=$(cd "${1:?build folder}" && pwd)
ROOT=$(cd "$(dirname "$0")/.." && pwd)
OUT="$ROOT/demo-out"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
rm -rf "$OUT" && mkdir -p "$OUT"  # nothing stale from an earlier run

# Sample pictures: Debian's wallpapers when installed, else generated ones.
mkdir -p "$WORK/pictures"
i=0
for f in /usr/share/wallpapers/*/contents/images/*.png /usr/share/backgrounds/*.jpg; do
  [ -f "$f" ] || continue
  i=$((i + 1)); cp "$f" "$WORK/pictures/demo$i.${f##*.}"
  [ $i -ge 6 ] && break
done
if [ $i -eq 0 ]; then
  colours=(orange skyblue seagreen gold orchid tomato)
  for c in "${colours[@]}"; do
    i=$((i + 1))
    convert -size 800x600 "gradient:$c-black" -gravity center -pointsize 72 -fill white \
      -annotate 0 "Picture $i" "$WORK/pictures/demo$i.jpg" 2>/dev/null
  done
fi

{
  printf '[Set]\r\nImageInterval=2\r\nEffectSpeed2=3\r\nScrName=Vandri demo\r\n\r\n'
  printf '[Pictures]\r\n'
  for f in "$WORK"/pictures/*; do printf '%s=1\r\n' "$(basename "$f")"; done
} > "$WORK/Demo.ini"

embeds=()
for f in "$WORK"/pictures/*; do embeds+=(--embed "$f"); done
"$BUILD_DIR/tools/vandri-pack" \
  --out "$WORK/Demo.scr" --settings "$WORK/Demo.ini" --name Demo.ini "${embeds[@]}"
rm -f "$OUT/Demo.scr" && cp -p "$WORK/Demo.scr" "$OUT/Demo.scr"
"$BUILD_DIR/tools/vandri-info" "$OUT/Demo.scr" > "$OUT/info.txt" || true
echo "Demo saver: $OUT/Demo.scr (what it carries: $OUT/info.txt)"

if [ -n "${DISPLAY:-}" ]; then
  echo "Starting the show; a key press ends it."
  exec "$OUT/Demo.scr" /s
fi

# Headless: a private display, a few seconds of show, then a key press ends it.
export HOME="$WORK/home" XDG_RUNTIME_DIR="$WORK/run" TMPDIR="$WORK/tmp"
mkdir -p "$HOME" "$TMPDIR" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
xvfb-run -a -s "-noreset -screen 0 1280x800x24" bash -c '
  set -e
  xsetroot -solid white
  "$1/Demo.scr" /s &
  pid=$!
  for n in 1 2 3 4 5; do
    sleep 1
    import -window root "$1/frame-$n.png"
  done
  xdotool key Escape
  for n in $(seq 1 50); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
  kill $pid 2>/dev/null || true
  convert -delay 100 -loop 0 "$1"/frame-*.png "$1/show.gif"
' demo "$OUT"
echo "Headless show written to $OUT/ (frame-1.png .. frame-5.png, show.gif)"
