#!/usr/bin/env bash
# Draws the saver's icon (a framed picture of hills at sunset) with ImageMagick and writes
# vandrisaver.ico beside this script, 16 to 256 pixels. The icon is committed; run this only
# to change it.
set -euo pipefail
cd "$(dirname "$0")"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
/usr/bin/convert -size 256x256 xc:none \
  -fill '#1d3557' -draw 'roundrectangle 8,8 247,247 40,40' \
  \( -size 192x144 gradient:'#ffb347-#e4572e' \) -geometry +32+48 -composite \
  -fill '#ffe066' -draw 'circle 128,132 128,104' \
  -fill '#2a9d8f' -draw 'polygon 32,192 84,140 120,170 168,118 224,176 224,192' \
  -fill none -stroke white -strokewidth 10 -draw 'rectangle 32,48 224,192' \
  "$WORK/master.png"
icons=()
for size in 16 24 32 48 64 256; do
  /usr/bin/convert "$WORK/master.png" -resize "${size}x${size}" "PNG32:$WORK/icon-$size.png"
  icons+=("$WORK/icon-$size.png")
done
/usr/bin/convert "${icons[@]}" vandrisaver.ico
