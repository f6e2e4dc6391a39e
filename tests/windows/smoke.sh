#!/usr/bin/env bash
# Smoke tests of the Windows saver under wine64 on the X display in DISPLAY:
#   bash tests/windows/smoke.sh BUILD_WIN64_DIR [BUILD_WIN32_DIR]
# The 32-bit build cannot run here; only its resources are checked.
# Everything runs in a private wine prefix below a temporary folder; every wait is bounded.
set -u

BUILD=$(cd "${1:?usage: smoke.sh BUILD_WIN64_DIR [BUILD_WIN32_DIR]}" && pwd)
BUILD_WIN32=${2:-}
SCR=$BUILD/vandrisaver.scr
PACKER=$BUILD/tools/vandri-pack.exe
WINE=/usr/lib/wine/wine64
WINESERVER=/usr/lib/wine/wineserver

if [ -z "${DISPLAY:-}" ]; then
  echo "smoke: DISPLAY is not set" >&2
  exit 2
fi
for tool in "$WINE" "$SCR"; do
  if [ ! -x "$tool" ]; then
    echo "smoke: missing $tool" >&2
    exit 2
  fi
done

WORK=$(mktemp -d "${TMPDIR:-/tmp}/vandri-smoke.XXXXXX")
export HOME=$WORK/home XDG_RUNTIME_DIR=$WORK/run XDG_CONFIG_HOME=$WORK/config TMPDIR=$WORK/tmp
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" "$XDG_CONFIG_HOME" "$TMPDIR"
chmod 700 "$XDG_RUNTIME_DIR"
export WINEPREFIX=$WORK/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# A machine without sound hardware still has a sound device for wine: ALSA's default device
# takes the sound and keeps it in a file, so that what played can be looked at.
SOUND=$WORK/sound.raw
printf 'pcm.!default {\n  type file\n  slave.pcm "null"\n  file "%s"\n  format "raw"\n}\n' \
  "$SOUND" >"$HOME/.asoundrc"

passed=0
failed=0
SAVER_PID=

finish() {
  [ -n "$SAVER_PID" ] && kill "$SAVER_PID" 2>/dev/null
  "$WINESERVER" -k 2>/dev/null
  rm -rf "$WORK"
}
trap finish EXIT

check() {  # check NAME COMMAND...
  local name=$1
  shift
  if "$@"; then
    passed=$((passed + 1))
    echo "PASS $name"
  else
    failed=$((failed + 1))
    echo "FAIL $name"
  fi
}

read -r SCREEN_W SCREEN_H < <(xwininfo -root | awk '/Width:/{w=$2} /Height:/{h=$2} END{print w, h}')

# Prints the X window id of the saver's window that covers the whole screen, if there is one.
# Wine names a program's windows after its file, in lower case.
covering_window() {  # covering_window FILE_NAME
  local class
  class=$(printf '%s' "$1" | tr '[:upper:]' '[:lower:]')
  xwininfo -root -tree | awk -v class="\"$class\"" -v size="${SCREEN_W}x${SCREEN_H}+0+0" \
    'index(tolower($0), class) && index($0, size) {print $1; exit}'
}

wait_for_window() {  # wait_for_window FILE_NAME SECONDS -> prints the window id
  local deadline=$((SECONDS + $2)) id
  while [ $SECONDS -lt $deadline ]; do
    id=$(covering_window "$1")
    if [ -n "$id" ]; then
      echo "$id"
      return 0
    fi
    sleep 0.3
  done
  return 1
}

wait_for_exit() {  # wait_for_exit PID SECONDS; true when the process ended in time
  local deadline=$((SECONDS + $2))
  while [ $SECONDS -lt $deadline ]; do
    kill -0 "$1" 2>/dev/null || return 0
    sleep 0.2
  done
  return 1
}

start_saver() {  # start_saver FILE ARGS... (sets SAVER_PID)
  "$WINE" "$@" >/dev/null 2>&1 &
  SAVER_PID=$!
}

# Ends the running saver: true when it was still running and ended with exit code 0.
stop_saver_by_key() {  # stop_saver_by_key WINDOW KEY
  kill -0 "$SAVER_PID" 2>/dev/null || return 1
  # No window manager runs here: give the window the focus as one would.
  xdotool windowfocus "$1" 2>/dev/null
  sleep 0.5
  xdotool key "$2"
  wait_for_exit "$SAVER_PID" 15 || return 1
  wait "$SAVER_PID"
  local code=$?
  SAVER_PID=
  [ $code -eq 0 ]
}

# True when the window now holds the keyboard focus, so a key sent next reaches it.
focus_on() {  # focus_on WINDOW
  [ -n "$1" ] || return 1
  timeout 5 xdotool windowfocus --sync "$1" 2>/dev/null || return 1
  [ "$(xdotool getwindowfocus 2>/dev/null)" = "$(($1))" ]
}

# True when the saver ignored the key: it had the focus, so the key reached it, and it runs on.
still_running_after_key() {  # still_running_after_key WINDOW KEY
  if ! focus_on "$1"; then
    echo "  the key cannot reach window '$1': it does not take the focus"
    return 1
  fi
  sleep 0.5
  xdotool key "$2"
  sleep 3
  kill -0 "$SAVER_PID" 2>/dev/null
}

runs_quickly_with_code_0() {  # runs_quickly_with_code_0 SECONDS FILE ARGS...
  local limit=$1
  shift
  timeout "$limit" "$WINE" "$@" >/dev/null 2>&1
}

no_covering_window() { [ -z "$(covering_window "$1")" ]; }

windows_path() { "$WINE" winepath -w "$1" 2>/dev/null | tr -d '\r'; }

# True when the file holds at least some thousand bytes of sound that is not silence.
not_silent() { [ "$(tr -d '\0' <"$1" 2>/dev/null | head -c 1000 | wc -c)" -eq 1000 ]; }

folder_has_files() { [ -n "$(find "$1" -maxdepth 1 -type f 2>/dev/null)" ]; }

working_folder_is_empty() {
  [ -d "$WORK_FOLDER/tmp" ] && [ -z "$(find "$WORK_FOLDER" -maxdepth 2 -type f)" ]
}

pack_saver() {  # pack_saver OUT SETTINGS
  "$WINE" "$PACKER" --runtime "$SCR" --out "$1" --settings "$2" >/dev/null 2>&1 && [ -s "$1" ]
}

if ! timeout 180 "$WINE" wineboot -i >/dev/null 2>&1; then
  echo "smoke: the wine prefix could not be made" >&2
  exit 1
fi
"$WINE" reg add 'HKCU\Software\Wine\Drivers' /v Audio /d alsa /f >/dev/null 2>&1
timeout 60 "$WINESERVER" -w 2>/dev/null

TEMP_FOLDER=$("$WINE" cmd /c echo %TEMP% 2>/dev/null | tr -d '\r')
WORK_FOLDER=$("$WINE" winepath -u "$TEMP_FOLDER" 2>/dev/null)/Vandri

# The decoders work on Windows: a PNG and JPEG pictures give their known pixels.
DECODE=$BUILD/tests/windows/vandri-decode-check.exe
FIXTURES=$(cd "$(dirname "$0")/../platform/codecs/fixtures" && pwd)

# decodes_to FILE NAME SIZE COLOURS...: the corners, each channel within 12 of the expected.
decodes_to() {
  local file=$1 line
  shift
  line=$(timeout 60 "$WINE" "$DECODE" "$file" 2>/dev/null | tr -d '\r')
  echo "$line" | awk -v want="$*" '
    function hex(s) { return (index("0123456789ABCDEF", substr(s, 1, 1)) - 1) * 16 + index("0123456789ABCDEF", substr(s, 2, 1)) - 1 }
    { split(want, w, " "); if ($1 != w[1] || $2 != w[2]) exit 1
      for (i = 3; i <= 6; i++)
        for (c = 0; c < 3; c++) {
          d = hex(substr($i, 1 + 2 * c, 2)) - hex(substr(w[i], 1 + 2 * c, 2))
          if (d > 12 || d < -12) exit 1
        }
      ok = 1 }
    END { exit ok ? 0 : 1 }'
}

if [ -x "$DECODE" ] || [ -f "$DECODE" ]; then
  check "a PNG decodes on Windows" \
    decodes_to "$FIXTURES/pattern.png" pattern.png 5x3 0000FF 000000 3264C8 1E3C5A
  check "a JPEG decodes on Windows" \
    decodes_to "$FIXTURES/block.jpg" block.jpg 24x16 0000FF FF0000 00FFFF FF00FF
  check "a JPEG's EXIF orientation turns it on Windows" \
    decodes_to "$FIXTURES/block_rotated.jpg" block_rotated.jpg 16x24 00FFFF 0000FF FF00FF FF0000
  check "a transparent PNG shows the background on Windows" \
    decodes_to "$FIXTURES/alpha.png" alpha.png 3x2 0000FF FF7F7F FFFFFF C6F1C2
else
  check "the Windows decode check was built" false
fi

# Each saver file carries its icon, version information, description and manifest.
RESOURCES_CHECK=$BUILD/tests/windows/vandri-resources-check.exe
carries_resources() {  # carries_resources FILE...
  local output
  output=$(timeout 60 "$WINE" "$RESOURCES_CHECK" "$@" 2>/dev/null | tr -d '\r')
  echo "$output" | grep '^FAIL' | sed 's/^/  /'
  echo "$output" | grep -Eq '^windows resources: [1-9][0-9]* passed, 0 failed$'
}
check "the saver carries its Windows resources" carries_resources "$SCR"
check "the release runtime carries them too" carries_resources "$BUILD/runtime/vandrisaver.scr"
if [ -n "$BUILD_WIN32" ]; then
  check "the 32-bit saver carries them" carries_resources "$BUILD_WIN32/vandrisaver.scr"
fi

# The decoder library plays an MP3 made here into a PCM file: the check program sees the end,
# the same sound again after a restart and a file that is no MP3 refused; the sound lasts as
# long as the tone (the encoder adds a few frames) and is not silent.
MPEGDLL_CHECK=$BUILD/tests/windows/vandri-mpegdll-check.exe
sox -n -r 44100 -c 2 "$WORK/tone.wav" synth 2 sine 440 sine 660 vol 0.5 &&
  lame --quiet "$WORK/tone.wav" "$WORK/tone.mp3"
printf 'not an mp3' >"$WORK/text.mp3"
plays_an_mp3() {
  local report bytes peak
  [ -s "$WORK/tone.mp3" ] || return 1
  report=$(timeout 120 "$WINE" "$MPEGDLL_CHECK" "$BUILD/mpegdll.dll" "$WORK/tone.mp3" \
    "$WORK/tone.pcm" "$WORK/text.mp3" 2>/dev/null | tr -d '\r')
  local status=$?
  echo "$report" | sed 's/^/  /'
  [ $status -eq 0 ] || return 1
  bytes=$(stat -c %s "$WORK/tone.pcm")
  peak=$(echo "$report" | sed -n 's/.*peak=\([0-9]*\).*/\1/p')
  # 2 s of 16-bit stereo at 44100 Hz: 352800 bytes.
  [ "$bytes" -ge 342000 ] && [ "$bytes" -le 388000 ] && [ "${peak:-0}" -ge 8000 ]
}
if [ -f "$MPEGDLL_CHECK" ] && [ -f "$BUILD/mpegdll.dll" ]; then
  check "the decoder library plays an MP3 into a PCM file" plays_an_mp3
else
  check "the decoder library and its check were built" false
fi

# The saver's MPEG player component drives the library as the music does: the PCM it writes is
# the tone (length, each channel's frequency and level), OnPlayEnd reports the end, the stream
# events give the same sound, and unplayable files give the library's error codes. An MPEG
# Layer II file of the same tone plays as well (through wine's MPEG-1 audio codec).
MPEG_PLAYER_CHECK=$BUILD/tests/windows/vandri-mpeg-player-check.exe
player_plays_the_tone() {  # player_plays_the_tone MPEG_FILE
  local folder output
  [ -s "$1" ] || return 1
  folder=$(windows_path "$BUILD")
  output=$(timeout 120 "$WINE" "$MPEG_PLAYER_CHECK" "$folder" "$1" "$WORK/player.pcm" \
    "$WORK/text.mp3" "$WORK/missing.mp3" 2>/dev/null | tr -d '\r')
  echo "$output" | grep '^FAIL' | sed 's/^/  /'
  echo "$output" | grep -Eq '^mpeg player: [1-9][0-9]* passed, 0 failed$'
}
if [ -f "$MPEG_PLAYER_CHECK" ]; then
  check "the MPEG player plays an MP3 through the library as the music does" \
    player_plays_the_tone "$WORK/tone.mp3"
  twolame --quiet -b 192 "$WORK/tone.wav" "$WORK/tone.mp2"
  check "the MPEG player plays MPEG Layer II as well" player_plays_the_tone "$WORK/tone.mp2"
else
  check "the MPEG player check was built" false
fi

# The MCI player (wine's MCI wave device) plays a WAV to its end and notifies, and the music
# plays a list of two WAVs through it one after the other; the sound reaches the sound device.
MCI_CHECK=$BUILD/tests/windows/vandri-mci-check.exe
mci_plays_wavs() {
  local output
  sox -n -r 22050 -c 1 -b 16 "$WORK/a.wav" synth 8 sine 440 &&
    sox -n -r 22050 -c 1 -b 16 "$WORK/b.wav" synth 0.5 sine 660 || return 1
  printf 'not a sound' >"$WORK/noise.wav"
  rm -f "$SOUND"
  # The music takes its list as a Windows user's settings give it: with drive letters.
  output=$(timeout 120 "$WINE" "$MCI_CHECK" "$(windows_path "$WORK/a.wav")" \
    "$(windows_path "$WORK/b.wav")" "$(windows_path "$WORK/noise.wav")" 2>/dev/null | tr -d '\r')
  echo "$output" | grep '^FAIL' | sed 's/^/  /'
  echo "$output" | grep -Eq '^mci player: [1-9][0-9]* passed, 0 failed$'
}
if [ -f "$MCI_CHECK" ]; then
  check "the MCI player and the music play WAVs to their ends" mci_plays_wavs
  check "the WAVs reached the sound device" not_silent "$SOUND"
else
  check "the MCI check was built" false
fi

SAVERS=$WORK/savers
mkdir -p "$SAVERS"
cp "$SCR" "$SAVERS/vandrisaver.scr"

# The show covers the screen; a second instance meanwhile ends at once without a window of its
# own; a key ends the show.
start_saver "$SAVERS/vandrisaver.scr" /s
WINDOW=$(wait_for_window vandrisaver.scr 60)
check "/s covers the whole screen" test -n "$WINDOW"
check "a second instance exits at once with code 0" \
  runs_quickly_with_code_0 20 "$SAVERS/vandrisaver.scr" /s
check "a key ends the show with code 0" stop_saver_by_key "$WINDOW" x
check "the show's window is gone" no_covering_window vandrisaver.scr

check "/a 0 ends at once with code 0" \
  runs_quickly_with_code_0 20 "$SAVERS/vandrisaver.scr" /a 0

# A saver started under its short 8.3 name finds the settings file of its long name: here
# one that lets only Escape end the show.
LONG_NAME=EveningHarbourLights
mkdir -p "$SAVERS/short"
cp "$SCR" "$SAVERS/short/$LONG_NAME.scr"
printf '[Set]\r\nOnlyEscKeyExit=1\r\n' >"$SAVERS/short/$LONG_NAME.002"
SHORT=$(cd "$SAVERS/short" && "$WINE" cmd /c dir /x 2>/dev/null | tr -d '\r' |
  awk -v long="$LONG_NAME.scr" '$NF == long {print $(NF - 1); exit}')
if [ -n "$SHORT" ] && [ "$SHORT" != "$LONG_NAME.scr" ]; then
  start_saver "$SAVERS/short/$SHORT" /s
  WINDOW=$(wait_for_window "$SHORT" 60)
  check "under its short name the show starts" test -n "$WINDOW"
  check "under its short name it reads its long name's settings" \
    still_running_after_key "$WINDOW" x
  check "under its short name Escape ends the show" stop_saver_by_key "$WINDOW" Escape
else
  check "wine reports a short 8.3 name for a long file name" false
fi

# A packaged saver lays the user's registry preferences over its settings document.
if [ -x "$PACKER" ]; then
  printf '[Set]\r\nKeyboardPress=1\r\n' >"$WORK/settings.ini"
  check "the packer makes a saver" pack_saver "$SAVERS/Sunset.scr" "$WORK/settings.ini"
  "$WINE" reg add 'HKCU\Software\Vandrisoft\Sunset.scr' /v OnlyEscKeyExit /t REG_DWORD /d 1 /f \
    >/dev/null 2>&1
  start_saver "$SAVERS/Sunset.scr" /s
  WINDOW=$(wait_for_window Sunset.scr 60)
  check "a packaged saver shows" test -n "$WINDOW"
  check "a packaged saver keeps the runtime's resources" carries_resources "$SAVERS/Sunset.scr"
  check "the package is unpacked into the working folder" folder_has_files "$WORK_FOLDER"
  check "its registry preference outweighs the document" still_running_after_key "$WINDOW" x
  check "Escape ends the packaged show" stop_saver_by_key "$WINDOW" Escape
  check "the working folder is emptied at the end" working_folder_is_empty
else
  check "the Windows packer was built" false
fi

# A packaged saver with two MP3s and no loop puts its decoder library in the system folder and
# plays the tracks in order through it, and no more; one with a loop plays its track again until
# the show ends, and no longer. The library's sound goes to a file here, as on Linux.
mp3_tone() {  # mp3_tone NAME FREQUENCY: a one-second stereo tone
  sox -n -r 44100 -c 2 -b 16 "$WORK/$1.wav" synth 1 sine "$2" &&
    lame --quiet -b 128 "$WORK/$1.wav" "$WORK/$1.mp3"
}

pack_music_saver() {  # pack_music_saver OUT LOOP MP3...
  local out=$1 loop=$2 ini=$WORK/music.ini args=() mp3
  shift 2
  { printf '[Set]\r\nKeyboardPress=1\r\nPlayMusic=1\r\nRandomMusic=0\r\nLoopMusic=%s\r\n' "$loop"
    printf '\r\n[Music]\r\n'
    for mp3 in "$@"; do
      printf '%s=1\r\n' "$mp3"
      args+=(--embed "$WORK/$mp3")
    done
  } >"$ini"
  "$WINE" "$PACKER" --runtime "$SCR" --out "$out" --settings "$ini" "${args[@]}" >/dev/null 2>&1 &&
    [ -s "$out" ]
}

file_size() { stat -c %s "$1" 2>/dev/null || echo 0; }

grows_to() {  # grows_to FILE BYTES SECONDS
  local deadline=$((SECONDS + $3))
  while [ $SECONDS -lt $deadline ]; do
    [ "$(file_size "$1")" -ge "$2" ] && return 0
    sleep 0.3
  done
  return 1
}

# The frequency of the left channel of 16-bit stereo PCM at 44100 Hz, from byte FROM for COUNT
# bytes: rising crossings of the tone (past a tenth of full scale, so that the near-silence at
# a track's ends counts for nothing) over the time between the first and the last.
frequency_of() {  # frequency_of FILE FROM COUNT
  tail -c +$(($2 + 1)) "$1" | head -c "$3" |
    sox -t raw -r 44100 -e signed -b 16 -c 2 - -t dat - |
    awk '!/^;/ { n++; if ($2 < -0.1) low = 1
                 else if ($2 > 0.1 && low) { if (!up++) first = n; last = n; low = 0 } }
         END { if (up > 1) printf "%d\n", (up - 1) * 44100 / (last - first) }'
}

near() { [ "${1:-0}" -ge $(($2 * 97 / 100)) ] && [ "${1:-0}" -le $(($2 * 103 / 100)) ]; }

# Both tracks played, each a little longer than its second of tone, the first at 440 Hz and
# the second at 660 Hz, and nothing after them.
played_both_in_order() {  # played_both_in_order PCM
  local size half first second
  size=$(file_size "$1")
  half=$((size / 2))
  if [ $size -lt 352800 ] || [ $size -gt 400000 ]; then
    echo "  $size bytes of sound, not two tracks"
    return 1
  fi
  first=$(frequency_of "$1" 0 "$half")
  second=$(frequency_of "$1" "$half" "$half")
  near "$first" 440 && near "$second" 660 && return 0
  echo "  the halves are at ${first:-no} and ${second:-no} Hz"
  return 1
}

stays_at() {  # stays_at FILE BYTES SECONDS: the file does not grow meanwhile
  sleep "$3"
  [ "$(file_size "$1")" -eq "$2" ]
}

if [ -x "$PACKER" ] && mp3_tone first 440 && mp3_tone second 660; then
  check "the packer makes a saver with music" \
    pack_music_saver "$SAVERS/Tunes.scr" 0 first.mp3 second.mp3
  MPEGDLL_OUTPUT="file:$WORK/tunes.pcm" start_saver "$SAVERS/Tunes.scr" /s
  WINDOW=$(wait_for_window Tunes.scr 60)
  check "the saver with music shows" test -n "$WINDOW"
  grows_to "$WORK/tunes.pcm" 352800 30
  sleep 3
  check "its two tracks play in order through the library, and no more" \
    played_both_in_order "$WORK/tunes.pcm"
  check "the library is put in the system folder" \
    test -f "$WINEPREFIX/drive_c/windows/system32/MPEGDLL.DLL"
  check "the show goes on after the music and a key ends it" stop_saver_by_key "$WINDOW" x

  check "the packer makes a saver with looping music" \
    pack_music_saver "$SAVERS/Again.scr" 1 first.mp3
  MPEGDLL_OUTPUT="file:$WORK/again.pcm" start_saver "$SAVERS/Again.scr" /s
  WINDOW=$(wait_for_window Again.scr 60)
  check "the looping track comes round again" grows_to "$WORK/again.pcm" 400000 30
  check "a key ends the show with looping music" stop_saver_by_key "$WINDOW" x
  check "the music ends with the show" stays_at "$WORK/again.pcm" "$(file_size "$WORK/again.pcm")" 2.5

  # Without the file the sound goes to the system's sound device through the wave mapper.
  rm -f "$SOUND"
  start_saver "$SAVERS/Tunes.scr" /s
  WINDOW=$(wait_for_window Tunes.scr 60)
  grows_to "$SOUND" 100000 30
  check "the music reaches the sound device through the wave mapper" not_silent "$SOUND"
  check "a key ends that show too" stop_saver_by_key "$WINDOW" x
else
  check "the packer and MP3s for a saver with music" false
fi

# The settings dialog: /c shows it (its screenshot is kept beside the build to be looked at),
# Return on the freshly opened dialog presses the focused Cancel, and OK stores the user's
# choices in the registry of a packaged saver.
dialog_window() { xdotool search --name '^Image Saver Setting$' 2>/dev/null | head -1; }

wait_for_dialog() {  # wait_for_dialog SECONDS -> prints the window id
  local deadline=$((SECONDS + $1)) id
  while [ $SECONDS -lt $deadline ]; do
    id=$(dialog_window)
    if [ -n "$id" ]; then
      echo "$id"
      return 0
    fi
    sleep 0.3
  done
  return 1
}

# The key closes the dialog as a user's keyboard would: Alt+O presses "&OK".
key_closes_the_dialog() {  # key_closes_the_dialog WINDOW KEY
  # The window exists a moment before it shows and can take the focus.
  local deadline=$((SECONDS + 15))
  until focus_on "$1"; do
    [ $SECONDS -lt $deadline ] || return 1
    sleep 0.3
  done
  sleep 0.5
  xdotool key "$2"
  wait_for_exit "$SAVER_PID" 15 || return 1
  wait "$SAVER_PID"
  local code=$?
  SAVER_PID=
  [ $code -eq 0 ]
}

registry_holds() {  # registry_holds KEY NAME VALUE
  "$WINE" reg query "$1" /v "$2" 2>/dev/null | tr -d '\r' |
    awk -v name="$2" -v value="$3" '$1 == name && $3 == value {found = 1} END {exit !found}'
}

registry_lacks() { ! "$WINE" reg query "$1" >/dev/null 2>&1; }

if [ -x "$PACKER" ]; then
  printf '[Set]\r\nImageInterval=7\r\nScrName=Harbour Lights\r\nAuthor=Ann Example\r\n' \
    >"$WORK/dialog.ini"
  check "the packer makes a saver with a dialog" pack_saver "$SAVERS/Harbour.scr" "$WORK/dialog.ini"
  start_saver "$SAVERS/Harbour.scr" /c
  DIALOG=$(wait_for_dialog 60)
  check "/c shows the settings dialog" test -n "$DIALOG"
  check "Return on the opened dialog closes it with code 0" \
    key_closes_the_dialog "$DIALOG" Return
  check "Return pressed the focused Cancel: nothing is stored" \
    registry_lacks 'HKCU\Software\Vandrisoft\Harbour.scr'
  start_saver "$SAVERS/Harbour.scr" /c
  DIALOG=$(wait_for_dialog 60)
  sleep 1
  mkdir -p "$BUILD/test-screens"
  import -window root "$BUILD/test-screens/windows-dialog.png" 2>/dev/null
  check "OK closes the dialog with code 0" key_closes_the_dialog "$DIALOG" alt+o
  check "OK stores the choices in the registry" \
    registry_holds 'HKCU\Software\Vandrisoft\Harbour.scr' ImageInterval 0x7
fi

# With a screen-saver password in use and no PASSWORD.CPL in the system folder (wine has none),
# a key still ends the show: nobody is locked out.
"$WINE" reg add 'HKCU\Control Panel\Desktop' /v ScreenSaveUsePassword /t REG_DWORD /d 1 /f \
  >/dev/null 2>&1
start_saver "$SAVERS/vandrisaver.scr" /s
WINDOW=$(wait_for_window vandrisaver.scr 60)
check "with a password in use but no PASSWORD.CPL a key ends the show" stop_saver_by_key "$WINDOW" x
"$WINE" reg delete 'HKCU\Control Panel\Desktop' /v ScreenSaveUsePassword /f >/dev/null 2>&1

# /a with a handle runs the system's MPR.DLL password change and ends with code 0.
check "/a HANDLE runs the password change and ends with code 0" \
  runs_quickly_with_code_0 30 "$SAVERS/vandrisaver.scr" /a 1234

# The preview runs inside a host window of another process: its pictures cover the host's
# 152 x 112 (a 324 x 244 picture fitted to the preview's 162 x 122 leaves the background only
# in the first row and column), and it ends with its host.
HOST_PROGRAM=$BUILD/tests/windows/vandri-preview-host.exe
PREVIEW=$SAVERS/preview
mkdir -p "$PREVIEW/sample"
cp "$SCR" "$PREVIEW/Preview.scr"
convert -size 324x244 xc:red "BMP3:$PREVIEW/sample/red.bmp"
printf '[Set]\r\nBackgroundColor=16711680\r\nuseeffects=0\r\n\r\n[Pictures]\r\nred.bmp=1\r\n' \
  >"$PREVIEW/Preview.002"

within() {  # within SECONDS COMMAND...: true as soon as the command succeeds
  local deadline=$((SECONDS + $1))
  shift
  while [ $SECONDS -lt $deadline ]; do
    "$@" && return 0
    sleep 0.3
  done
  return 1
}

# The host's child sits at (120, 120) of the screen.
host_area_is() {  # host_area_is COLOUR GEOMETRY
  [ "$(import -window root -depth 8 -crop "$2" +repage -format '%k %[hex:u.p{0,0}]' info: \
    2>/dev/null)" = "1 $1" ]
}
# The preview's ten spare pixels stay inside the host's child, off the grey frame at (100, 100).
host_frame_is_grey() {
  host_area_is 808080 20x152+272+100 && host_area_is 808080 192x20+100+232
}
host_handle_written() { grep -q '^[0-9]' "$WORK/host.txt" 2>/dev/null; }

if [ -f "$HOST_PROGRAM" ]; then
  "$WINE" "$HOST_PROGRAM" 40 >"$WORK/host.txt" 2>/dev/null &
  HOST_PID=$!
  if within 60 host_handle_written; then
    HWND=$(head -n 1 "$WORK/host.txt" | tr -d '\r')
    check "the host window shows white before the preview" \
      within 20 host_area_is FFFFFF 152x112+120+120
    start_saver "$PREVIEW/Preview.scr" /p "$HWND"
    check "/p HWND covers the host window with the picture" \
      within 30 host_area_is FF0000 151x111+121+121
    check "the preview's background shows in the host's first row" \
      host_area_is 0000FF 152x1+120+120
    check "the host's frame beside and below its child stays grey" host_frame_is_grey
    mkdir -p "$BUILD/test-screens"
    import -window root -crop 240x200+80+80 +repage "$BUILD/test-screens/windows-preview.png" \
      2>/dev/null
    check "the preview ends with its host" wait_for_exit "$SAVER_PID" 60
    wait "$SAVER_PID"
    check "the preview exits with code 0" test $? -eq 0
    SAVER_PID=
  else
    check "the preview host shows its window" false
  fi
  wait "$HOST_PID" 2>/dev/null
else
  check "the preview host was built" false
fi

# Keys steer a packed show of three pictures in order without ending it: Right shows the next
# picture at once, Left the one before; Escape still ends the show.
centre_colour() { import -window root -depth 8 -format '%[hex:u.p{320,240}]' info: 2>/dev/null; }
shows_colour() {  # shows_colour HEX SECONDS
  local deadline=$((SECONDS + $2))
  while [ $SECONDS -lt $deadline ]; do
    [ "$(centre_colour)" = "$1" ] && return 0
    sleep 0.2
  done
  echo "  the screen shows $(centre_colour), not $1"
  return 1
}
steer_args=()
for colour in red lime blue; do
  convert -size "${SCREEN_W}x${SCREEN_H}" "xc:$colour" "BMP3:$WORK/$colour.bmp"
  steer_args+=(--embed "$WORK/$colour.bmp")
done
printf '[Set]\r\nImageInterval=60\r\nImageSequence=0\r\nuseeffects=0,\r\nSteeringKeys=1\r\n' \
  >"$WORK/steer.ini"
printf '\r\n[Pictures]\r\nred.bmp=1\r\nlime.bmp=1\r\nblue.bmp=1\r\n' >>"$WORK/steer.ini"
if "$WINE" "$PACKER" --runtime "$SCR" --out "$SAVERS/steer.scr" --settings "$WORK/steer.ini" \
    "${steer_args[@]}" >/dev/null 2>&1; then
  start_saver "$SAVERS/steer.scr" /s
  WINDOW=$(wait_for_window steer.scr 60)
  check "the steered show shows its first picture" shows_colour FF0000 30
  if focus_on "$WINDOW"; then
    xdotool key Right
    check "Right shows the second picture at once" shows_colour 00FF00 10
    xdotool key Left
    check "Left brings the first picture back" shows_colour FF0000 10
    check "the keys leave the show running" kill -0 "$SAVER_PID"
  else
    check "the steered show takes the focus" false
  fi
  check "Escape ends the steered show with code 0" stop_saver_by_key "$WINDOW" Escape
else
  check "a steered saver was packed" false
fi

# At 192 DPI the show still starts and covers the screen in device pixels. Wine stretches no
# window, so this shows that nothing fails at a high DPI; on Windows the manifest checked above
# is what hands the show its real pixels.
"$WINE" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 192 /f >/dev/null 2>&1
timeout 60 "$WINESERVER" -w 2>/dev/null
start_saver "$SAVERS/vandrisaver.scr" /s
WINDOW=$(wait_for_window vandrisaver.scr 60)
check "at 192 DPI the show covers all ${SCREEN_W}x${SCREEN_H} pixels" test -n "$WINDOW"
check "at 192 DPI a key ends the show" stop_saver_by_key "$WINDOW" x

echo "smoke: $passed passed, $failed failed"
[ $failed -eq 0 ]
