#!/usr/bin/env bash
# Builds the Debian package build/brovik_<version>_amd64.deb from the release build (made
# first when missing) and checks it with lintian and appstreamcli. The program goes to
# /usr/lib/brovik/ with /usr/bin/brovik, its configuration to /etc/brovik/Alias.ini (a
# conffile), reached through a link beside the program.
set -euo pipefail
cd "$(dirname "$0")/.."
[[ -x build/bin/brovik ]] || scripts/build.sh
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build/CMakeCache.txt)
arch=$(dpkg --print-architecture)
deb=build/brovik_${version}_${arch}.deb
# Dates in the package come from the last commit, so a rebuild of it gives the same files.
export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct 2>/dev/null || date +%s)}
stamp=$(date -u -R -d "@$SOURCE_DATE_EPOCH")
maintainer="Mervato Brovik <brovik@mervato.com.br>"

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
umask 022
lib=$stage/usr/lib/brovik
share=$stage/usr/share
doc=$share/doc/brovik
mkdir -p "$lib" "$stage/usr/bin" "$stage/etc/brovik" "$share/applications" "$share/metainfo" \
  "$share/man/man1" "$doc" "$share/icons/hicolor/scalable/apps" "$stage/DEBIAN"

install -m 755 build/bin/brovik "$lib/brovik"
strip --remove-section=.comment --remove-section=.note --strip-unneeded "$lib/brovik"
ln -s ../lib/brovik/brovik "$stage/usr/bin/brovik"
install -m 644 packaging/Alias.ini "$stage/etc/brovik/Alias.ini"
ln -s /etc/brovik/Alias.ini "$lib/Alias.ini"

install -m 644 program/brovik.desktop "$share/applications/brovik.desktop"
sed "s/@VERSION@/$version/" packaging/com.mervato.brovik.metainfo.xml >"$share/metainfo/com.mervato.brovik.metainfo.xml"
install -m 644 packaging/brovik.svg "$share/icons/hicolor/scalable/apps/brovik.svg"
for size in 16 24 32 48 64 128 256; do
  dir=$share/icons/hicolor/${size}x${size}/apps
  mkdir -p "$dir"
  rsvg-convert -w "$size" -h "$size" packaging/brovik.svg -o "$dir/brovik.png"
done
sed "s/@VERSION@/$version/" packaging/brovik.1 | gzip -9n >"$share/man/man1/brovik.1.gz"
install -m 644 packaging/copyright "$doc/copyright"
printf 'brovik (%s) bookworm; urgency=medium\n\n  * Release %s.\n\n -- %s  %s\n' \
  "$version" "$version" "$maintainer" "$stamp" | gzip -9n >"$doc/changelog.gz"
chmod -R u=rwX,go=rX "$stage"

# Dependencies as the binary links them; the rest is what it loads or draws with at run time.
mkdir "$stage/shlibs" "$stage/shlibs/debian"
printf 'Source: brovik\n\nPackage: brovik\nArchitecture: any\n' >"$stage/shlibs/debian/control"
shlibs=$(cd "$stage/shlibs" && dpkg-shlibdeps -O "$lib/brovik" 2>/dev/null | sed -n 's/^shlibs:Depends=//p')
rm -r "$stage/shlibs"
[[ -n $shlibs ]] || { echo "dpkg-shlibdeps found no dependencies" >&2; exit 1; }

cat >"$stage/DEBIAN/control" <<CONTROL
Package: brovik
Version: $version
Architecture: $arch
Maintainer: $maintainer
Installed-Size: $(du -sk --exclude=DEBIAN "$stage" | cut -f1)
Depends: $shlibs, fonts-liberation
Recommends: firebird3.0-server-core, desktop-file-utils
Section: misc
Priority: optional
Description: print the production tickets of a footwear batch
 Brovik prints the production tickets of one production batch, read from the
 plant's Firebird production database, which it only reads. Every ticket prints
 as a stack of stubs, one per production sector on its route, each with a
 barcode naming the ticket and the sector.
 .
 The plant's management suite starts it on brovik: links; it also exports PDF
 files and prints through CUPS from the command line, without a window.
CONTROL
echo /etc/brovik/Alias.ini >"$stage/DEBIAN/conffiles"
(cd "$stage" && find . -path ./DEBIAN -prune -o -type f -printf '%P\0' | LC_ALL=C sort -z | xargs -0 md5sum) \
  >"$stage/DEBIAN/md5sums"
chmod 644 "$stage/DEBIAN/control" "$stage/DEBIAN/conffiles" "$stage/DEBIAN/md5sums"

dpkg-deb --root-owner-group -Zxz --build "$stage" "$deb" >/dev/null
appstreamcli validate --no-net "$share/metainfo/com.mervato.brovik.metainfo.xml" >/dev/null
# As root lintian says it would rather not be; what it finds is what counts.
findings=0
report=$(lintian --fail-on error "$deb" 2>&1) || findings=1
grep -v "running with root privileges" <<<"$report" || true
if ((findings)); then
  echo "lintian found errors in $deb" >&2
  exit 1
fi
echo "$deb"
