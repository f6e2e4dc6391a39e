#!/usr/bin/env bash
# Renders every transition style between two sample pictures through the frame renderer:
# gallery/NNN.gif (one animation per style) and gallery/sheet.png (frames at 25, 50 and 75 %
# with the number and catalogue name of each style), so users can choose effects by looking.
set -euo pipefail
BUILD_DIR=$(cd "${1:?build folder}" && pwd)
ROOT=$(cd "$(dirname "$0")/.." && pwd)
OUT="$ROOT/gallery"
FRAME="$BUILD_DIR/tools/vandri-frame"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
rm -rf "$OUT" && mkdir -p "$OUT"

# Two pictures that tell old from new at a glance, in an odd size so rounding shows.
convert -size 161x97 gradient:skyblue-navy -gravity center -pointsize 28 -fill white \
  -annotate 0 "OLD" "$WORK/old.png"
convert -size 161x97 radial-gradient:gold-firebrick -gravity center -pointsize 28 -fill black \
  -annotate 0 "NEW" "$WORK/new.png"

tiles=()
while IFS=$'\t' read -r style name; do
  n=$(printf '%03d' "$style")
  "$FRAME" --style "$style" --progress all --seed "$style" "$WORK/old.png" "$WORK/new.png" \
    "$OUT/$n.gif"
  for p in 25 50 75; do
    "$FRAME" --style "$style" --progress "$p" --seed "$style" "$WORK/old.png" "$WORK/new.png" \
      "$WORK/$n-$p.png"
  done
  convert "$WORK/$n-25.png" "$WORK/$n-50.png" "$WORK/$n-75.png" +append \
    -background white -gravity center -pointsize 13 label:"$style  $name" -append \
    "$WORK/tile-$n.png"
  tiles+=("$WORK/tile-$n.png")
done < <("$FRAME" --list)

montage "${tiles[@]}" -tile 4x -geometry +6+6 -background white "$OUT/sheet.png"
echo "Gallery: $OUT/sheet.png and $OUT/001.gif .. $OUT/172.gif"
