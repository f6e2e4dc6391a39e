#!/usr/bin/env bash
# The decoder library of each Windows build exports exactly the 19 entry points a saver
# resolves, under their plain names (no stdcall decoration on 32-bit):
#   bash tests/windows/exports_check.sh BUILD_DIR...
set -u

EXPECTED="Close deinit GetBitrate GetCurrentPos GetFrequency GetLayer GetLength GetPlayerMode
init LastError Open Pause Play ResetPlayerMode Restart Seek SetOutputDevice SetPriority Stop"
OBJDUMP=x86_64-w64-mingw32-objdump

if ! command -v "$OBJDUMP" >/dev/null; then
  echo "exports: $OBJDUMP is missing" >&2
  exit 2
fi

failed=0
for build in "$@"; do
  library=$build/mpegdll.dll
  # The names listed under the export table's name pointers.
  actual=$("$OBJDUMP" -p "$library" 2>/dev/null |
    awk '/\[Ordinal\/Name Pointer\] Table/ {on = 1; next} on && NF == 0 {exit}
         on {print $NF}' | sort)
  wanted=$(echo $EXPECTED | tr ' ' '\n' | sort)
  if [ "$actual" = "$wanted" ]; then
    echo "PASS the 19 exports of $library"
  else
    echo "FAIL the exports of $library:"
    diff <(echo "$wanted") <(echo "$actual") | sed 's/^/  /'
    failed=1
  fi
done
exit $failed
