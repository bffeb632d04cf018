#!/usr/bin/env bash
# install_test.sh <source folder> <build folder>
set -euo pipefail
src=$1
build=$2
for tool in dpkg-deb lintian desktop-file-validate appstreamcli update-mime-database xvfb-run; do
  if ! command -v "$tool" >/dev/null; then echo "$tool is missing"; exit 1; fi
done

work=$(mktemp -d)
pid=""
# The program runs in a session of its own (with xvfb-run and its X server), so every process of
# it goes at the end, whatever happened.
cleanup() {
  if [ -n "$pid" ]; then
    kill -TERM -- "-$pid" 2>/dev/null || true
    sleep 1
    kill -KILL -- "-$pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT
chmod 755 "$work"
fail() { echo "FAILED: $*"; exit 1; }

echo "== package"
deb=$(bash "$src/scripts/make-deb.sh" "$build" "$work/out")
[ -f "$deb" ] || fail "no package written"
dpkg-deb --info "$deb" | grep -E "Package|Version|Depends"

echo "== lintian"
lintian --fail-on error --suppress-tags dir-or-file-in-opt "$deb" || fail "lintian reports errors"

echo "== unpacked"
root=$work/root
dpkg-deb -x "$deb" "$root"
prog=$root/usr/lib/reelshelf
for f in Reelshlf Reelshlf.ini RSstruc.rsd TIPOFDAY.TXT Sample.mdb Reelshelf.shared; do
  [ -e "$prog/$f" ] || fail "$f is not in the program folder"
done
[ "$(readlink "$root/usr/bin/reelshelf")" = "../lib/reelshelf/Reelshlf" ] || fail "reelshelf link"
for size in 16 22 24 32 48 64 128 256; do
  [ -s "$root/usr/share/icons/hicolor/${size}x${size}/apps/org.example.reelshelf.Reelshelf.png" ] \
    || fail "no ${size}px icon"
done

echo "== desktop entries, AppStream, MIME"
for d in "$root"/usr/share/applications/*.desktop; do
  desktop-file-validate "$d" || fail "desktop-file-validate $(basename "$d")"
done
appstreamcli validate --no-net --pedantic "$root"/usr/share/metainfo/*.metainfo.xml \
  || fail "appstreamcli validate"
update-mime-database "$root/usr/share/mime" || fail "update-mime-database"
[ -f "$root/usr/share/mime/application/x-reelshelf-catalogue.xml" ] || fail "MIME type not registered"

echo "== first start, unprivileged, program folder read-only"
home=$work/home
mkdir -p "$home"
before=$(cd "$prog" && find . -printf '%p %s %T@\n' | sort)
run=()
if [ "$(id -u)" -eq 0 ]; then
  chown -R 65534:65534 "$home"
  run=(setpriv --reuid=65534 --regid=65534 --clear-groups)
else
  chmod -R a-w "$root"
fi
setsid env -i PATH=/usr/bin:/bin HOME="$home" "${run[@]}" \
  xvfb-run -a -s "-screen 0 1280x1024x24" "$root/usr/bin/reelshelf" >"$work/run.log" 2>&1 &
pid=$!

settings=$home/.config/Reelshelf/Reelshlf.ini
sample=$home/.local/share/Reelshelf/Sample.mdb
opened=""
for _ in $(seq 1 60); do
  sleep 0.5
  # The program keeps the catalogue it opened open: look for it among its open files.
  for p in $(pgrep -f "$root/usr/bin/reelshelf" || true); do
    if ls -l "/proc/$p/fd" 2>/dev/null | grep -q "$sample"; then opened=$p; fi
  done
  [ -n "$opened" ] && break
done
cat "$work/run.log"
[ -n "$opened" ] || fail "the installed program did not open the sample catalogue"
[ -f "$settings" ] || fail "no settings file in the user's folder"
grep -q "^1recf=$sample" "$settings" || fail "the user's settings do not name the sample"
[ "$(stat -c %u "$settings")" = "$(stat -c %u "$home")" ] || fail "settings file not the user's"
after=$(cd "$prog" && find . -printf '%p %s %T@\n' | sort)
[ "$before" = "$after" ] || fail "the program folder changed"
kill -TERM "$opened" 2>/dev/null || true
echo "install_package: all checks passed"
