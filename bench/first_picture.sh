#!/usr/bin/env bash
# Start of the show to its first painted picture, with a saver of fifty embedded photos, on a
# private 1920 x 1080 display: the median over five starts. The mark is 300 ms.
set -euo pipefail
BUILD_DIR=$(cd "${1:?build folder}" && pwd)
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
export HOME="$WORK/home" XDG_RUNTIME_DIR="$WORK/run" XDG_CONFIG_HOME="$WORK/home/.config"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"

cd "$WORK"
# The first picture is plain, so one pixel tells when it is on screen; the others are photos
# of the same size with detail the decoder has to work through.
convert -size 1920x1080 xc:'#3366CC' -quality 90 photo01.jpg
{
  printf '[Set]\r\nImageInterval=5\r\nImageSequence=0\r\nuseeffects=0\r\n\r\n[Pictures]\r\nphoto01.jpg=1\r\n'
  for i in $(seq -w 2 50); do
    convert -size 1920x1080 plasma:fractal -seed "$i" -quality 90 "photo$i.jpg"
    printf 'photo%s.jpg=1\r\n' "$i"
  done
} > Fifty.ini
embeds=()
for f in photo*.jpg; do embeds+=(--embed "$f"); done
"$BUILD_DIR/tools/vandri-pack" --runtime "$BUILD_DIR/runtime/vandrisaver" --out Fifty.scr \
  --settings Fifty.ini "${embeds[@]}" >/dev/null

times=()
for run in 1 2 3 4 5; do
  times+=("$("$BUILD_DIR/bench/first_picture_probe" 960 540 3366CC -- ./Fifty.scr /s)")
done
median=$(printf '%s\n' "${times[@]}" | sort -n | sed -n 3p)
verdict="within the 300 ms mark"
[ "$median" -le 300 ] || verdict="MISSES the 300 ms mark by $((median - 300)) ms"
echo "Start of the show to its first picture (50 photos, $(du -h Fifty.scr | cut -f1) saver): median ${median} ms of ${times[*]} -- $verdict"
