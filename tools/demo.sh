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

# Sample pictures: a dozen of the wallpapers installed on this machine, else generated ones.
mkdir -p "$WORK/pictures"
i=0
while IFS= read -r f; do
  i=$((i + 1)); cp "$f" "$WORK/pictures/$(basename "${f%.*}" | tr -c 'A-Za-z0-9\n' ' ' | sed 's/ *$//').${f##*.}"
  [ $i -ge 12 ] && break
done < <(find /usr/share/backgrounds /usr/share/wallpapers -type f \( -name '*.jpg' -o -name '*.png' \) \
           -size +20k 2>/dev/null | sort)
if [ $i -eq 0 ]; then
  # Sizes vary on purpose: wide, tall and small pictures show fitting and the covering margin.
  pictures=("Sunrise:orange:1600x1000" "Harbour:skyblue:1200x900" "Forest:seagreen:900x1200"
            "Dunes:gold:2400x1000" "Orchids:orchid:640x480" "Sunset:tomato:1920x1080"
            "Glacier:lightcyan:1000x1000" "Meadow:yellowgreen:1400x900" "Canyon:sienna:1000x1400"
            "Lagoon:turquoise:1600x900" "Lavender:mediumpurple:800x600" "Night:midnightblue:1280x800")
  for p in "${pictures[@]}"; do
    IFS=: read -r name colour size <<< "$p"
    convert -size "$size" "gradient:$colour-black" -gravity center -pointsize 96 -fill white \
      -annotate 0 "$name" "$WORK/pictures/$name.jpg" 2>/dev/null
    i=$((i + 1))
  done
fi

# In order, two seconds each, a mix of rectangle and region effects, the file name as caption.
{
  printf '[Set]\r\nImageInterval=2\r\nEffectSpeed2=2\r\nImageSequence=0\r\nScrName=Vandri demo\r\n'
  printf 'useeffects=1,5,12,20,33,45,57,60,75,90,101,120,\r\n\r\n'
  printf '[Caption]\r\nPosition=3\r\nFontName=DejaVu Sans\r\nFontSize=20\r\nFontColor=16777215\r\n'
  printf 'FontBold=1\r\n\r\n'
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

# Headless: a private display, about fifteen seconds of show, then a key press ends it.
export HOME="$WORK/home" XDG_RUNTIME_DIR="$WORK/run" TMPDIR="$WORK/tmp"
mkdir -p "$HOME" "$TMPDIR" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
xvfb-run -a -s "-noreset -screen 0 1280x800x24" bash -c '
  set -e
  xsetroot -solid white
  "$1/Demo.scr" /s &
  pid=$!
  for n in $(seq -w 1 30); do
    sleep 0.5
    import -window root -resize 50% "$1/frame-$n.png"
  done
  xdotool key Escape
  for n in $(seq 1 50); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
  kill $pid 2>/dev/null || true
  convert -delay 50 -loop 0 "$1"/frame-*.png "$1/show.gif"
' demo "$OUT"
echo "Headless show written to $OUT/ (frame-01.png .. frame-30.png, show.gif)"
