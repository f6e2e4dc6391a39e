#!/usr/bin/env bash
# The Debian package as a user gets it: every file where Debian's screen-saver hosts look, its
# dependencies found from the libraries its programs use, a valid desktop entry, hack description
# and man pages; unpacked, its packer makes a working saver from a folder, and a real xscreensaver
# daemon runs its hack, which shows the pictures of the user's imageDirectory.
source "$(dirname "$0")/lib.sh"

(cd "$BUILD_DIR" && cpack -G DEB -B "$SCRATCH/package" >"$SCRATCH/cpack.log" 2>&1) \
  || { fail "cpack failed: $(tail -5 "$SCRATCH/cpack.log")"; finish; exit 1; }
deb=$(find "$SCRATCH/package" -maxdepth 1 -name "vandrisaver_*_amd64.deb" | head -1)
[ -n "$deb" ] && pass "the package is vandrisaver_<version>_amd64.deb" || { fail "no package"; finish; exit 1; }

depends=$(dpkg-deb -f "$deb" Depends)
for library in libc6 libstdc++6 libjpeg62-turbo libpng16-16 libheif1 libfltk1.3 libx11-6 \
               libmpg123-0 libgstreamer1.0-0; do
  [[ "$depends" == *"$library"* ]] && pass "it depends on $library" \
    || fail "$library is missing from Depends: $depends"
done

dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./|/|' > "$SCRATCH/files.txt"
for path in /usr/libexec/xscreensaver/vandrisaver /usr/share/xscreensaver/config/vandrisaver.xml \
            /usr/share/applications/screensavers/vandrisaver.desktop /usr/bin/vandrisaver /usr/bin/vandri-pack \
            /usr/bin/vandri-info /usr/bin/vandri-frame /usr/lib/vandrisaver/vandrisaver \
            /usr/lib/vandrisaver/mpegdll.so /usr/share/man/man6/vandrisaver.6.gz \
            /usr/share/man/man1/vandri-pack.1.gz /usr/share/man/man1/vandri-info.1.gz \
            /usr/share/man/man1/vandri-frame.1.gz; do
  grep -qx "$path" "$SCRATCH/files.txt" && pass "it installs $path" || fail "$path is not in the package"
done
# Nothing of the build or the tests goes with it.
strays=$(grep -v -e '^/usr/\(bin\|lib\|libexec\|share\)/' -e '/$' "$SCRATCH/files.txt" || true)
[ -z "$strays" ] && pass "nothing outside /usr" || fail "files outside /usr: $strays"

ROOT="$SCRATCH/root"
dpkg-deb -x "$deb" "$ROOT"
desktop-file-validate "$ROOT/usr/share/applications/screensavers/vandrisaver.desktop" \
  && pass "the desktop entry is valid" || fail "desktop-file-validate refused the entry"
xmllint --noout "$ROOT/usr/share/xscreensaver/config/vandrisaver.xml" \
  && pass "the hack description is well-formed XML" || fail "xmllint refused the hack description"
for page in "$ROOT"/usr/share/man/man*/*.gz; do
  warnings=$(zcat "$page" | groff -man -Tutf8 -ww -z 2>&1)
  [ -z "$warnings" ] && pass "$(basename "$page") formats cleanly" || fail "$(basename "$page"): $warnings"
done

start_display
mkdir -p "$SCRATCH/photos"
convert -size "${SCREEN_W}x${SCREEN_H}" xc:darkorange -fill navy -draw "rectangle 100,100 300,300" \
  "$SCRATCH/photos/sunset.png"
signature() { convert "$1" -format '%[fx:round(8*p{200,200}.r)]%[fx:round(8*p{200,200}.g)]%[fx:round(8*p{200,200}.b)] %[fx:round(8*p{1000,600}.r)]%[fx:round(8*p{1000,600}.g)]%[fx:round(8*p{1000,600}.b)]' info: 2>/dev/null; }
declare -A picture_of
picture_of[$(signature "$SCRATCH/photos/sunset.png")]=sunset

# The installed packer finds the installed runtime by itself.
"$ROOT/usr/bin/vandri-pack" --pictures "$SCRATCH/photos" --out "$SCRATCH/Sunset.scr" \
  >"$SCRATCH/pack.log" 2>&1 && pass "the installed packer makes a saver from a folder" \
  || fail "the installed packer failed: $(cat "$SCRATCH/pack.log")"
cmp -s <(head -c 4096 "$SCRATCH/Sunset.scr") <(head -c 4096 "$ROOT/usr/lib/vandrisaver/vandrisaver") \
  && pass "the saver starts with the installed runtime" || fail "the saver is not made of the installed runtime"

# xscreensaver launches no hack for root: there the daemon runs as nobody, in a home of its own.
daemon_home=$HOME
as_user=()
if [ "$(id -u)" -eq 0 ]; then
  chmod 755 "$SCRATCH"
  daemon_home="$SCRATCH/daemon-home"
  mkdir -p "$daemon_home/run" "$daemon_home/tmp"
  chmod 700 "$daemon_home/run"
  chown -R nobody "$daemon_home"
  as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
fi
printf 'mode:\t\tone\nselected:\t0\nlock:\t\tFalse\nsplash:\t\tFalse\nfade:\t\tFalse\nunfade:\t\tFalse\n' \
  > "$daemon_home/.xscreensaver"
printf 'imageDirectory:\t%s\n' "$SCRATCH/photos" >> "$daemon_home/.xscreensaver"
printf 'programs:\t"Vandri Slideshow" %s --root --effects none \\n\\\n\n' \
  "$ROOT/usr/libexec/xscreensaver/vandrisaver" >> "$daemon_home/.xscreensaver"
[ "$daemon_home" = "$HOME" ] || chown nobody "$daemon_home/.xscreensaver"
HOME=$daemon_home XDG_RUNTIME_DIR=$daemon_home/run TMPDIR=$daemon_home/tmp \
  XDG_CONFIG_HOME=$daemon_home/.config XDG_DATA_HOME=$daemon_home/.local/share \
  "${as_user[@]}" xscreensaver -no-splash >"$SCRATCH/xscreensaver.log" 2>&1 &
DAEMON_PID=$!
wait_until 20 xscreensaver-command -version >/dev/null 2>&1 || fail "xscreensaver did not start"
xscreensaver-command -activate >/dev/null 2>&1
watch_pictures 1 "$DAEMON_PID"
[ "${seen[*]}" = "sunset" ] && pass "xscreensaver's hack shows the imageDirectory's picture" \
  || fail "under xscreensaver the screen showed: ${seen[*]:-nothing}; $(tail -5 "$SCRATCH/xscreensaver.log")"
hack=$(pgrep -n -f -- "$ROOT/usr/libexec/xscreensaver/vandrisaver" || true)
[ -n "$hack" ] && pass "the daemon runs the installed hack" || fail "no hack is running"
xscreensaver-command -exit >/dev/null 2>&1 || true
wait_until 10 stopped "$DAEMON_PID" || kill "$DAEMON_PID" 2>/dev/null || true
[ -z "$hack" ] || wait_until 10 stopped "$hack" && pass "the hack ends with the daemon" \
  || fail "the hack outlived xscreensaver"
finish
