# Shared by the integration scripts: a private X display, a private user environment, and
# small waits that never hang.
set -euo pipefail

BUILD_DIR=$(cd "${1:?build folder}" && pwd)
SCRATCH=$(mktemp -d)
XVFB_PID=""

cleanup() {
  local pids
  pids=$(jobs -p || true)
  [ -n "$pids" ] && kill $pids 2>/dev/null || true
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true
  rm -rf "$SCRATCH"
}
trap cleanup EXIT

# A private user: the saver's working folder, registry and locks go here.
export HOME="$SCRATCH/home" TMPDIR="$SCRATCH/tmp" XDG_RUNTIME_DIR="$SCRATCH/run"
export XDG_CONFIG_HOME="$SCRATCH/home/.config" XDG_DATA_HOME="$SCRATCH/home/.local/share"
mkdir -p "$HOME" "$TMPDIR" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

SCREEN_W=1280
SCREEN_H=800

# start_display [XVFB_SCREEN_ARGS...]: one screen of SCREEN_W x SCREEN_H unless told otherwise.
start_display() {
  local screens=("$@")
  [ ${#screens[@]} -gt 0 ] || screens=(-screen 0 "${SCREEN_W}x${SCREEN_H}x24")
  exec 5< <(Xvfb -displayfd 1 -noreset "${screens[@]}" -nolisten tcp 2>/dev/null & echo "pid $!"; wait)
  local line number=""
  while read -r -t 20 line <&5; do
    case "$line" in
      pid*) XVFB_PID=${line#pid } ;;
      *) number=$line; break ;;
    esac
  done
  [ -n "$number" ] || fail "Xvfb did not start"
  export DISPLAY=":$number"
  # A white root makes a window that covers it plain to see.
  xsetroot -solid white
}

PASSED=0
FAILED=0
pass() { PASSED=$((PASSED + 1)); echo "ok: $*"; }
fail() { FAILED=$((FAILED + 1)); echo "FAILED: $*"; }
finish() {
  echo "$PASSED passed, $FAILED failed"
  [ "$FAILED" -eq 0 ]
}

# wait_until SECONDS COMMAND...: true as soon as the command succeeds.
wait_until() {
  local limit=$1; shift
  local end=$((SECONDS + limit))
  while [ $SECONDS -lt $end ]; do
    "$@" && return 0
    sleep 0.05
  done
  return 1
}

running() { kill -0 "$1" 2>/dev/null; }
stopped() { ! kill -0 "$1" 2>/dev/null; }

# Mean brightness (0..1) of the whole screen.
screen_mean() {
  import -window root -colorspace Gray -format '%[fx:mean]' info: 2>/dev/null
}
screen_black() { [ "$(screen_mean)" = "0" ]; }

# Starts a copy of the runtime named NAME in its own folder; sets SAVER_PID.
start_saver() {
  local name=$1; shift
  mkdir -p "$SCRATCH/savers"
  cp "$BUILD_DIR/vandrisaver" "$SCRATCH/savers/$name"
  "$SCRATCH/savers/$name" "$@" &
  SAVER_PID=$!
}

# watch_pictures COUNT PID: screenshots the show until COUNT pictures appeared one after the
# other (60 s at most, or until PID ends). The caller defines `signature FILE` and the map
# `picture_of` from signatures to picture names; sets `seen` to the names in the order they
# appeared and keeps the screen each first appeared on as $SCRATCH/seenN.png (N from 1).
watch_pictures() {
  local count=$1 pid=$2 now end=$((SECONDS + 60))
  seen=()
  while [ ${#seen[@]} -lt "$count" ] && [ $SECONDS -lt $end ] && running "$pid"; do
    xwd -root -silent > "$SCRATCH/shot.xwd" 2>/dev/null || continue
    now=${picture_of[$(signature "$SCRATCH/shot.xwd")]:-}
    [ -z "$now" ] && continue
    [ ${#seen[@]} -gt 0 ] && [ "${seen[-1]}" = "$now" ] && continue
    seen+=("$now")
    convert "$SCRATCH/shot.xwd" "$SCRATCH/seen${#seen[@]}.png"
  done
}
