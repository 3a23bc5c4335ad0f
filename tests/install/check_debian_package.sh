#!/usr/bin/env bash
# Makes the Debian package from the build and checks its name, the run-time dependencies that
# the binaries themselves do not reveal, and that it holds the desktop files.
#   check_debian_package.sh <build folder> <version> <install prefix> <library folder under the prefix>
set -euo pipefail
build=$1
version=$2
prefix=${3#/}
libdir=$4

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

(cd "$build" && cpack -G DEB -B "$out" >"$out/cpack.log" 2>&1) || { cat "$out/cpack.log" >&2; exit 1; }
deb=$out/vorlenz_${version}_$(dpkg --print-architecture).deb
[ -f "$deb" ] || { fail "no $(basename "$deb") among: $(ls "$out")"; exit 1; }

depends=$(dpkg-deb -f "$deb" Depends)
for needed in libqt6widgets6 libqt6printsupport6 qt6-qpa-plugins fonts-liberation; do
  [[ ", $depends," == *", $needed"[\ ,]* ]] || fail "Depends lacks $needed: $depends"
done

contents=$(dpkg-deb -c "$deb" | awk '{ print $6 }')
for file in bin/vorlenz bin/vorlenz-cli "$libdir/vorlenz/vorlenz-cli-pictures.so" share/applications/vorlenz.desktop share/mime/packages/vorlenz.xml \
  share/icons/hicolor/scalable/apps/vorlenz.svg share/vorlenz/examples/wachstum.vlz share/man/man1/vorlenz-cli.1; do
  grep -qxF "./$prefix/$file" <<<"$contents" || fail "package lacks /$prefix/$file"
done

if [ "$failures" -gt 0 ]; then
  echo "$failures check(s) failed" >&2
  exit 1
fi
echo "package $(basename "$deb") in order"
