#!/usr/bin/env bash
# The Windows programs' resources, read back from the .exe files with
# wrestool (icoutils): the viewer's icon in every size, a version resource
# naming this version, and a manifest that runs each program as the invoking
# user; and the release archive's contents.
#   tests/windows/resources.sh WINDOWS_BUILD_DIR VERSION
set -u
dir=$(cd "$1" && pwd)
version=$2
fails=0
check() {
  local what=$1; shift
  if "$@"; then echo "ok: $what"; else echo "FAIL: $what"; fails=$((fails + 1)); fi
}
command -v wrestool >/dev/null ||
  { echo "resources: wrestool is missing (scripts/setup windows installs icoutils)"; exit 1; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# The strings of a resource, UTF-16 read as plain ASCII.
resource_text() { wrestool -x --raw "$@" 2>/dev/null | tr -d '\0'; }

for program in hm-package-viewer hm-package-tool; do
  exe=$dir/$program.exe
  [ -f "$exe" ] || { check "$program.exe is built" false; continue; }
  version_text=$(resource_text -t 16 "$exe")
  check "$program.exe has a version resource of $version" \
    grep -q "FileVersion$version" <<<"$version_text"
  check "$program.exe's version resource names it" \
    grep -q "OriginalFilename$program.exe" <<<"$version_text"
  manifest=$(resource_text -t 24 "$exe")
  check "$program.exe has a manifest" grep -q '<assembly' <<<"$manifest"
  check "$program.exe runs as the invoking user" \
    grep -q 'requestedExecutionLevel level="asInvoker"' <<<"$manifest"
done

viewer=$dir/hm-package-viewer.exe
if [ -f "$viewer" ]; then
  wrestool -x -t 14 "$viewer" >"$tmp/viewer.ico" 2>/dev/null
  sizes=$(icotool -l "$tmp/viewer.ico" 2>/dev/null | sed -n 's/.*--width=\([0-9]*\).*/\1/p' | sort -n | tr '\n' ' ')
  check "the viewer's icon holds 16 to 256 pixels ($sizes)" test "$sizes" = "16 32 48 64 128 256 "
  check "the viewer's icon is resource 1, which the window class loads" \
    bash -c 'wrestool -l -t 14 "$1" | grep -q -- "--name=1 "' _ "$viewer"
fi

zip=$dir/hm-package-viewer-windows.zip
if [ -f "$zip" ]; then
  listing=$(unzip -Z1 "$zip")
  for f in hm-package-viewer.exe hm-package-tool.exe font.bmp HMmap.bmp samples/demo.b README.txt; do
    check "the archive holds $f" grep -qx "hm-package-viewer/$f" <<<"$listing"
  done
  unzip -p "$zip" hm-package-viewer/README.txt >"$tmp/README.txt"
  check "its README.txt names the version" grep -q "$version" "$tmp/README.txt"
  check "its README.txt has Windows line ends" grep -q $'\r$' "$tmp/README.txt"
fi

echo "resources: $fails failed"
[ "$fails" -eq 0 ]
