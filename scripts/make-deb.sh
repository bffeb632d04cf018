#!/usr/bin/env bash
# Builds the Debian package from a finished build: scripts/make-deb.sh <build folder> [out folder].
# The install rules lay out the tree under /usr; dpkg-shlibdeps works out the library packages.
set -euo pipefail
build=$(realpath "${1:?usage: make-deb.sh <build folder> [out folder]}")
out=$(realpath -m "${2:-$build/package}")
src=$(cd "$(dirname "$0")/.." && pwd)

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
revision=1
arch=$(dpkg --print-architecture)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
root=$work/root

DESTDIR=$root cmake --install "$build" --prefix /usr --strip >/dev/null

# Manual pages are shipped compressed.
find "$root/usr/share/man" -type f -name '*.1' -exec gzip -9n {} +

doc=$root/usr/share/doc/reelshelf
install -d -m 755 "$doc"
install -m 644 "$src/packaging/debian/copyright" "$doc/copyright"
{
  echo "reelshelf ($version-$revision) bookworm; urgency=medium"
  echo
  echo "  * Release $version."
  echo
  echo " -- The Reelshelf developers <reelshelf@example.org>  $(date -R -d @"${SOURCE_DATE_EPOCH:-$(git -C "$src" log -1 --format=%ct 2>/dev/null || date +%s)}")"
} | gzip -9n > "$doc/changelog.Debian.gz"
chmod 644 "$doc/changelog.Debian.gz"

# Library dependencies of the three programs, as dpkg-shlibdeps finds them.
mkdir -p "$work/debian"
printf 'Source: reelshelf\n\nPackage: reelshelf\nArchitecture: any\n' > "$work/debian/control"
programs=()
for p in "$root"/usr/lib/reelshelf/*; do
  if [ -x "$p" ] && [ -f "$p" ] && file -b "$p" | grep -q ELF; then programs+=("$p"); fi
done
shlibs=$(cd "$work" && dpkg-shlibdeps -O "${programs[@]}" 2>/dev/null | sed -n 's/^shlibs:Depends=//p')

size=$(du -sk "$root/usr" | cut -f1)
install -d -m 755 "$root/DEBIAN"
cat > "$root/DEBIAN/control" <<CONTROL
Package: reelshelf
Version: $version-$revision
Architecture: $arch
Maintainer: The Reelshelf developers <reelshelf@example.org>
Installed-Size: $size
Depends: $shlibs, qt6-qpa-plugins, fonts-liberation2
Recommends: shared-mime-info, desktop-file-utils
Section: video
Priority: optional
Homepage: https://reelshelf.example.org/
Description: catalogue of a home video collection
 Reelshelf keeps a catalogue of a home video collection: movies, specials,
 television programmes and home videos on DVDs, tapes, video CDs and laser
 discs. It browses, sorts, searches and filters the titles, edits titles and
 whole volumes, prints and exports reports, and compacts, repairs, backs up and
 restores its catalogue files. A sample catalogue of made-up titles is included.
CONTROL
(cd "$root" && find usr -type f -print0 | sort -z | xargs -0 md5sum) > "$root/DEBIAN/md5sums"
chmod 644 "$root/DEBIAN/control" "$root/DEBIAN/md5sums"
find "$root/usr" -type d -exec chmod 755 {} +

mkdir -p "$out"
deb=$out/reelshelf_${version}-${revision}_${arch}.deb
dpkg-deb --root-owner-group -Zxz --build "$root" "$deb" >/dev/null
echo "$deb"
