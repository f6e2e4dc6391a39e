#!/usr/bin/env bash
# Rebuilds the GDI probe with mingw-w64, runs it under wine64 and rewrites the fixtures the
# raster tests compare against:  bash tests/platform/raster/probe/regenerate.sh
# Set WINEPREFIX to reuse a booted prefix; otherwise a temporary one is made (slow the first time).
set -euo pipefail
HERE=$(cd "$(dirname "$0")" && pwd)
OUT=$HERE/../fixtures
WINE=/usr/lib/wine/wine64

if [ -z "${DISPLAY:-}" ]; then exec xvfb-run -a bash "$0" "$@"; fi

WORK=$(mktemp -d "${TMPDIR:-/tmp}/gdi-probe.XXXXXX")
export WINEPREFIX=${WINEPREFIX:-$WORK/prefix} WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
trap '/usr/lib/wine/wineserver -k 2>/dev/null || true; rm -rf "$WORK"' EXIT

x86_64-w64-mingw32-g++-posix -std=c++20 -O1 -static -o "$WORK/gdi_probe.exe" "$HERE/gdi_probe.cpp" -lgdi32
mkdir -p "$OUT"
for what in regions stretch maps; do
  "$WINE" "$WORK/gdi_probe.exe" "$what" | tr -d '\r' > "$OUT/gdi_$what.txt"
  echo "wrote $OUT/gdi_$what.txt ($(wc -l < "$OUT/gdi_$what.txt") lines)"
done
