#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks what a desktop needs from it: programs
# that answer without a display and find their examples, a valid menu entry, a file type that
# knows model files by name and by content, the icons and the manual pages.
#   check_installed_tree.sh <build folder> <source folder> "<icon sizes>"
set -euo pipefail
build=$1
source=$2
read -r -a sizes <<<"$3"

prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

for tool in desktop-file-validate xmllint update-mime-database gio groff; do
  command -v "$tool" >/dev/null || { echo "missing tool $tool (scripts/setup.sh installs it)" >&2; exit 1; }
done

cmake --install "$build" --prefix "$prefix" >/dev/null
share=$prefix/share

# ---- programs: --help and --version work without any display, and find the installed examples
nodisplay=(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM)
for program in vorlenz vorlenz-cli; do
  [ -x "$prefix/bin/$program" ] || fail "bin/$program missing or not executable"
  version=$("${nodisplay[@]}" "$prefix/bin/$program" --version) || fail "$program --version failed"
  [[ $version =~ ^$program\ [0-9]+\.[0-9]+\.[0-9]+$ ]] || fail "$program --version printed '$version'"
done
usage=$("${nodisplay[@]}" "$prefix/bin/vorlenz" --help) || fail "vorlenz --help failed"
grep -qxF "Example models: $share/vorlenz/examples" <<<"$usage" ||
  fail "vorlenz --help does not name the installed examples folder: $usage"
"$prefix/bin/vorlenz-cli" check "$share/vorlenz/examples/wachstum.vlz" >/dev/null ||
  fail "the installed vorlenz-cli cannot check an installed example"
# render and plot load the installed picture module: without a display, and without the build folder
picture=$prefix/picture.png
for command in "render" "plot --vars Hasen"; do
  read -r -a words <<<"$command"
  rm -f "$picture"
  "${nodisplay[@]}" "$prefix/bin/vorlenz-cli" "${words[0]}" "$share/vorlenz/examples/raeuber_beute.vlz" "$picture" \
    "${words[@]:1}" || fail "the installed vorlenz-cli cannot ${words[0]} an installed example"
  [ "$(od -An -tx1 -N4 "$picture" 2>/dev/null | tr -d ' ')" = 89504e47 ] ||
    fail "the installed vorlenz-cli ${words[0]} wrote no PNG"
done

# ---- data: every example and the help page
for example in "$source"/examples/*.vlz; do
  cmp -s "$example" "$share/vorlenz/examples/$(basename "$example")" ||
    fail "example $(basename "$example") not installed as it is"
done
xmllint --html --noout "$share/vorlenz/help/vorlenz.html" 2>/dev/null || fail "help page is no readable HTML"
grep -q '<meta charset="utf-8">' "$share/vorlenz/help/vorlenz.html" || fail "help page names no encoding"

# ---- menu entry
desktop=$share/applications/vorlenz.desktop
desktop-file-validate --no-hints "$desktop" || fail "desktop-file-validate rejects the menu entry"
grep -qx 'Exec=vorlenz %f' "$desktop" || fail "menu entry does not start vorlenz with the file"
grep -qx 'MimeType=application/x-vorlenz;' "$desktop" || fail "menu entry does not handle model files"

# ---- file type: well-formed, and a model file is recognised by its name and by its first bytes
mime=$share/mime/packages/vorlenz.xml
xmllint --noout "$mime" || fail "MIME description is not well-formed XML"
update-mime-database "$share/mime" 2>/dev/null || fail "update-mime-database rejects the MIME description"
probe=$prefix/probe
mkdir -p "$probe"
cp "$source/examples/raeuber_beute.vlz" "$probe/named.vlz"
cp "$source/examples/raeuber_beute.vlz" "$probe/unnamed"
head -c 4 "$source/examples/raeuber_beute.vlz" >"$probe/cut"
content_type() {
  XDG_DATA_HOME=$share XDG_DATA_DIRS=$share:/usr/share gio info -a standard::content-type "$1" 2>/dev/null |
    sed -n 's/^ *standard::content-type: //p'
}
for row in "named.vlz application/x-vorlenz" "unnamed application/x-vorlenz" "cut application/octet-stream"; do
  read -r file expected <<<"$row"
  actual=$(content_type "$probe/$file")
  [ "$actual" = "$expected" ] || fail "$file is seen as '$actual', expected $expected"
done

# ---- icons: the drawn SVG and a PNG of the stated size for each size
xmllint --noout "$share/icons/hicolor/scalable/apps/vorlenz.svg" || fail "SVG icon is not well-formed"
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{ printf "%dx%d", $3 * 256 + $4, $7 * 256 + $8 }'; }
for size in "${sizes[@]}"; do
  png=$share/icons/hicolor/${size}x${size}/apps/vorlenz.png
  if [ ! -f "$png" ]; then
    fail "icon ${size}x${size} missing"
  elif [ "$(png_size "$png")" != "${size}x${size}" ]; then
    fail "icon ${size}x${size} is $(png_size "$png")"
  fi
done

# ---- manual pages: render without warnings; the tool's page lists every command it has
for page in vorlenz vorlenz-cli; do
  file=$share/man/man1/$page.1
  [ -f "$file" ] || { fail "manual page $page.1 missing"; continue; }
  warnings=$(groff -man -Tutf8 -ww -z "$file" 2>&1)
  [ -z "$warnings" ] || fail "manual page $page.1: $warnings"
done
for command in $("$prefix/bin/vorlenz-cli" --help | sed -n 's/^  \([a-z][a-z-]*\) .*/\1/p'); do
  grep -q "^\.B $command" "$share/man/man1/vorlenz-cli.1" || fail "manual page of vorlenz-cli lacks '$command'"
done

if [ "$failures" -gt 0 ]; then
  echo "$failures check(s) failed" >&2
  exit 1
fi
echo "installed tree in order"
