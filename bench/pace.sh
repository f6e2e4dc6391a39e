#!/usr/bin/env bash
# The pace of transitions on a 3840 x 2160 screen, compose plus paint, as the show's frame-rate
# readout (--fps) reports it: at speed 5 (100 frames at least 30 ms apart) a transition lasts
# its nominal 2.97 s, and the mark is 10 % over that. Runs on the display it is given; ./run
# bench gives it a private one of that size. One line per style: the transition between two
# photos (the show's first transition, from the blank screen, is left out).
set -euo pipefail
BUILD_DIR=$(cd "${1:?build folder}" && pwd)
# The fastest and the slowest style of the composition table, a region style and a pixel style.
STYLES=(${PACE_STYLES:-26 119 94 169})
WORK=$(mktemp -d)
SAVER_PID=""
cleanup() {
  [ -n "$SAVER_PID" ] && kill "$SAVER_PID" 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT
export HOME="$WORK/home" XDG_RUNTIME_DIR="$WORK/run" XDG_CONFIG_HOME="$WORK/home/.config"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"

cd "$WORK"
read -r width height < <(xdpyinfo | awk '/dimensions:/ { split($2, s, "x"); print s[1], s[2] }')
convert -size "${width}x${height}" plasma:fractal -seed 1 -quality 90 one.jpg
convert -size "${width}x${height}" gradient:orange-navy -quality 90 two.jpg

lines() { grep -c '^fps: ' "$WORK/err.txt" 2>/dev/null || true; }
two_lines() { [ "$(lines)" -ge 2 ]; }
over=()
for style in "${STYLES[@]}"; do
  printf '[Set]\r\nImageInterval=1\r\nImageSequence=0\r\nEffectSpeed2=5\r\nuseeffects=%s,\r\n' "$style" > Pace.ini
  printf '\r\n[Pictures]\r\none.jpg=1\r\ntwo.jpg=1\r\n' >> Pace.ini
  "$BUILD_DIR/tools/vandri-pack" --runtime "$BUILD_DIR/runtime/vandrisaver" --out Pace.scr \
    --settings Pace.ini --embed one.jpg --embed two.jpg >/dev/null
  ./Pace.scr /s --fps 2> err.txt &
  SAVER_PID=$!
  for _ in $(seq 1 600); do two_lines && break; sleep 0.05; done
  kill "$SAVER_PID" 2>/dev/null || true
  wait "$SAVER_PID" 2>/dev/null || true
  SAVER_PID=""
  line=$(grep '^fps: ' err.txt | sed -n 2p)
  if [ -z "$line" ]; then
    echo "style $style: no second transition within 30 s"
    over+=("$style")
    continue
  fi
  echo "$line"
  percent=$(sed -E 's/.*\(([-+][0-9.]+)%\).*/\1/' <<<"$line")
  awk -v p="$percent" 'BEGIN { exit !(p > 10) }' && over+=("$style")
done
if [ ${#over[@]} -eq 0 ]; then
  echo "Pace at ${width}x${height}: every transition within 10 % of its nominal duration"
else
  echo "Pace at ${width}x${height}: MORE than 10 % over nominal: styles ${over[*]}"
fi
