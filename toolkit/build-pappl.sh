#!/bin/bash
# Builds PAPPL 1.4.11 from its release source with the project's patches, as a static
# library, into a cache outside the tree; velkora-printer-app links it.
#   toolkit/build-pappl.sh [PREFIX]
# Default: VELKORA_PAPPL_PREFIX, else pappl-1.4 in VELKORA_CACHE (/var/cache/velkora-9);
# the build looks in the same place.
#
# The source: the archive VELKORA_PAPPL_SOURCE names, checked against
# VELKORA_PAPPL_SHA256 when that is set, else pappl-1.4.11.tar.xz in the folder of
# sources beside the checkout, checked against the SHA-256 its README gives. Exits with
# 3 when there is no source.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
prefix=${1:-${VELKORA_PAPPL_PREFIX:-${VELKORA_CACHE:-/var/cache/velkora-9}/pappl-1.4}}
release=pappl-1.4.11

fail() { echo "PAPPL source: $*" >&2; exit 3; }
if [ -n "${VELKORA_PAPPL_SOURCE:-}" ]; then
  archive=$VELKORA_PAPPL_SOURCE
  [ -f "$archive" ] || fail "VELKORA_PAPPL_SOURCE=$archive is not a file"
  expected=${VELKORA_PAPPL_SHA256:-}
else
  source "$here/shared-folder.sh"
  folder=$(sharedFolder pappl "$release.tar.xz")
  archive=$folder/$release.tar.xz
  [ -f "$archive" ] || fail "no $release.tar.xz in $folder; set VELKORA_PAPPL_SOURCE to a PAPPL 1.4.11 \
source archive (with VELKORA_PAPPL_SHA256 to check it)"
  expected=$(grep -F "\`$release.tar.xz\`" "$folder/README.md" 2>/dev/null | grep -o '[0-9a-f]\{64\}' | head -n 1)
  [ -n "$expected" ] || fail "$folder/README.md gives no SHA-256 for $release.tar.xz"
fi
if [ -n "$expected" ]; then
  actual=$(sha256sum "$archive" | cut -d' ' -f1)
  [ "$actual" = "$expected" ] || fail "$archive has SHA-256 $actual, not $expected"
fi
patches=("$here"/pappl-patches/*.patch)

source "$here/cache.sh"
toolkitBegin "$release" "$prefix" "$(toolkitKey "$archive" "${patches[@]}" "$0" "$here/cache.sh")"

unpackPatched "$archive" "${patches[@]}"
cd "$toolkit_work/src"

# Static, so that the application carries the patched library and no other PAPPL on the
# machine can stand in for it.
run "configuring" ./configure --prefix="$prefix" --disable-shared --with-tls=gnutls --with-dnssd=avahi
run "building libpappl.a" make -j"$(nproc)" -C pappl
staging="$toolkit_work/staging"
run "installing into a staging folder" make -C pappl install DESTDIR="$staging"

built="$staging$prefix"
for part in lib/libpappl.a lib/pkgconfig/pappl.pc include/pappl/pappl.h; do
  [ -e "$built/$part" ] || { echo "$release: the install lacks $part" >&2; exit 1; }
done
toolkitCommit "$built" "PAPPL 1.4.11 ($(basename "$archive"), ${#patches[@]} patches)"
