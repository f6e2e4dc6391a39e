#!/usr/bin/env bash
# Packs a demo saver from photographs (or generated pictures) and runs its show: full screen on the user's
# display, or for a few seconds on a private Xvfb with what was on screen written to demo-out/.
set -euo pipefail
BUILD_DIR=$(cd "${1:?build folder}" && pwd)
ROOT=$(cd "$(dirname "$0")/.." && pwd)
OUT="$ROOT/demo-out"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
rm -rf "$OUT" && mkdir -p "$OUT"  # nothing stale from an earlier run

# Photographs from the desktop's wallpaper packages (MATE's nature pictures), else generated ones.
mkdir -p "$WORK/pictures"
i=0
while IFS= read -r f; do
  i=$((i + 1)); ln -s "$f" "$WORK/pictures/$(basename "$f")"
  [ $i -ge 12 ] && break
done < <(find /usr/share/backgrounds/mate/nature -type f -name '*.jpg' -size +20k 2>/dev/null | sort)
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
  done
fi

# The packer writes the settings itself; the demo asks for pictures in order, a second each after
# slow transitions (so the frames catch them in motion), a mix of rectangle and region effects,
# and the file name as caption.
"$BUILD_DIR/tools/vandri-pack" --pictures "$WORK/pictures" --out "$WORK/Demo.scr" \
  --set ScrName="Vandri demo" --set ImageInterval=1 --set EffectSpeed2=5 --set ImageSequence=0 \
  --set useeffects=1,5,12,20,33,45,57,60,75,90,101,120, --set Caption.Position=3 \
  --set FontName="DejaVu Sans" --set FontSize=20 --set FontBold=1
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
  for n in $(seq -w 1 60); do
    sleep 0.2
    import -window root -resize 50% "$1/frame-$n.png"
  done
  xdotool key Escape
  for n in $(seq 1 50); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
  kill $pid 2>/dev/null || true
  convert -delay 30 -loop 0 "$1"/frame-*.png -resize 80% -layers Optimize "$1/show.gif"
' demo "$OUT"
echo "Headless show written to $OUT/ (frame-01.png .. frame-60.png, show.gif)"
