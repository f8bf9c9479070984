#!/usr/bin/env bash
# A Debian package of the game a build tree holds, installed under /usr:
#   packaging/make-deb.sh BUILD OUTDIR     writes OUTDIR/kalovra_VERSION-1_ARCH.deb
# and prints its path. dpkg-deb alone builds it, with no root and no debian/ folder kept.
set -euo pipefail
[[ $# -eq 2 ]] || { echo "usage: packaging/make-deb.sh BUILD OUTDIR" >&2; exit 2; }
build=$(cd "$1" && pwd)
mkdir -p "$2"
out=$(cd "$2" && pwd)
src=$(cd "$(dirname "$0")/.." && pwd)
version=$(sed -n 's/^project(kalovra VERSION \([0-9.]*\).*/\1/p' "$src/CMakeLists.txt")
[[ -n "$version" ]] || { echo "make-deb: no version in $src/CMakeLists.txt" >&2; exit 1; }
arch=$(dpkg --print-architecture)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Laid out as Debian's tools expect a package being built: debian/control, debian/kalovra/.
root=$work/debian/kalovra

DESTDIR=$root cmake --install "$build" --prefix /usr --strip > /dev/null
doc=$root/usr/share/doc/kalovra
{
  echo "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/"
  echo "Upstream-Name: Kalovra"
  echo
  echo "Files: *"
  echo "Copyright: 2026 the Kalovra developers"
  echo "License: Expat"
  sed -e 's/^$/./' -e 's/^/ /' "$src/LICENSE"
  echo
  echo "Files: usr/share/kalovra/assets/fonts/*"
  echo "Copyright: see the LICENSE-*.txt file beside each font in /usr/share/kalovra/assets/fonts/"
  echo "License: OFL-1.1 and GPL-2+ with font exception and Bitstream-Vera"
  echo " The full texts are in /usr/share/kalovra/assets/fonts/LICENSE-*.txt."
} > "$doc/copyright"
rm -f "$doc/LICENSE"

# The libraries' packages, from the binary's own links, as Debian's tools work them out.
mkdir -p "$root/DEBIAN"
printf 'Source: kalovra\n\nPackage: kalovra\nArchitecture: any\n' > "$work/debian/control"
depends=$(cd "$work" && dpkg-shlibdeps -O -edebian/kalovra/usr/bin/kalovra | sed -n 's/^shlibs:Depends=//p')
[[ -n "$depends" ]] || { echo "make-deb: dpkg-shlibdeps found no libraries for the game" >&2; exit 1; }

cat > "$root/DEBIAN/control" <<CONTROL
Package: kalovra
Version: $version-1
Architecture: $arch
Maintainer: The Kalovra developers <kalovra@localhost>
Installed-Size: $(du -sk "$root/usr" | cut -f1)
Depends: $depends
Section: games
Priority: optional
Description: spin-the-bottle party game of truths and dares
 The players sit on a circle around a table; a tap spins the bottle, and the
 one it points to gets a truth to tell or a dare to do. Up to eighteen players
 with names and pictures, eight decks of prompts, themes for the table.
 Made for a phone held upright, it plays in a window of that shape.
CONTROL
deb=$out/kalovra_${version}-1_${arch}.deb
dpkg-deb --root-owner-group -Zxz --build "$root" "$deb" > /dev/null
echo "$deb"
