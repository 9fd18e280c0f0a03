#!/usr/bin/env bash
# Builds the Debian package from the build (CPack, as scripts/package does,
# into a folder of its own), inspects it, runs lintian on it, and installs
# and removes it with apt as a user would. Installing needs root; without
# it that part is skipped with a message.
#   package_test.sh BUILD_DIR
set -u
build=$(cd "$1" && pwd)
fails=0
check() {
  local what=$1; shift
  if "$@"; then echo "ok: $what"; else echo "FAIL: $what"; fails=$((fails + 1)); fi
}
for tool in cpack dpkg-deb lintian; do
  command -v "$tool" >/dev/null ||
    { echo "package_test: $tool is missing (scripts/setup installs it)"; exit 1; }
done

tmp=$(mktemp -d)
cleanup() { rm -rf "$tmp"; }
trap cleanup EXIT
(cd "$build" && cpack --config CPackConfig.cmake -B "$tmp/out" >"$tmp/cpack.log" 2>&1) ||
  { cat "$tmp/cpack.log"; echo "FAIL: cpack"; exit 1; }
version=$("$build/hm-package-tool" --version | awk '{print $2}')
arch=$(dpkg --print-architecture)
deb=$tmp/out/hm-package-viewer_${version}-1_$arch.deb
check "the package's file name carries the version ($(cd "$tmp/out" && ls *.deb))" test -f "$deb"
[ -f "$deb" ] || { echo "package_test: no package to check"; exit 1; }

field() { dpkg-deb -f "$deb" "$1"; }
check "it is the package hm-package-viewer" test "$(field Package)" = hm-package-viewer
check "its version is $version-1" test "$(field Version)" = "$version-1"
depends=$(field Depends)
for lib in libsdl2-2.0-0 libc6 libstdc++6 libgl1; do
  check "it depends on $lib (from: $depends)" grep -q "$lib" <<<"$depends"
done
check "it recommends a file chooser and the Wayland decorations" \
  grep -q 'zenity.*libdecor-0-plugin-1-cairo' <<<"$(field Recommends)"

dpkg-deb -c "$deb" | awk '{print $NF}' | sed 's|^\./||' >"$tmp/files"
id=net.hmviewer.PackageViewer
for f in usr/bin/hm-package-viewer usr/bin/hm-package-tool \
         usr/share/hm-package-viewer/font.bmp usr/share/hm-package-viewer/HMmap.bmp \
         usr/share/hm-package-viewer/samples/demo.b \
         usr/share/applications/$id.desktop usr/share/mime/packages/$id.xml \
         usr/share/metainfo/$id.metainfo.xml usr/share/icons/hicolor/256x256/apps/$id.png \
         usr/share/icons/hicolor/16x16/apps/$id.png \
         usr/share/man/man1/hm-package-viewer.1.gz usr/share/man/man1/hm-package-tool.1.gz \
         usr/share/doc/hm-package-viewer/copyright \
         usr/share/doc/hm-package-viewer/changelog.Debian.gz; do
  check "it holds /$f" grep -qx "$f" "$tmp/files"
done
check "nothing lies outside /usr" test -z "$(grep -v '^usr/' "$tmp/files" | grep -v '^$')"
mkdir "$tmp/unpacked"
dpkg-deb -x "$deb" "$tmp/unpacked"
for program in hm-package-viewer hm-package-tool; do
  check "$program is stripped" bash -c '! file "$1" | grep -q "not stripped"' _ \
    "$tmp/unpacked/usr/bin/$program"
done
check "the changelog names this version" \
  bash -c 'zcat "$1" | head -1 | grep -q "($2-1)"' _ \
  "$tmp/unpacked/usr/share/doc/hm-package-viewer/changelog.Debian.gz" "$version"

# lintian: no error. The warnings left are known and listed here; any other
# warning fails. initial-upload-closes-no-bugs: the package is not meant for
# Debian's archive, so there is no bug of Debian's to close.
lintian --tag-display-limit 0 "$deb" >"$tmp/lintian" 2>&1
grep -v 'running with root privileges' "$tmp/lintian" || true
check "lintian finds no error" bash -c '! grep -q "^E:" "$1"' _ "$tmp/lintian"
check "lintian warns of nothing unexpected" \
  bash -c '! grep "^W:" "$1" | grep -vq "initial-upload-closes-no-bugs"' _ "$tmp/lintian"

# Installing and removing it with apt, which brings its dependencies.
if [ "$(id -u)" -ne 0 ]; then
  echo "package_test: SKIPPED installing the package: apt needs root"
elif ! command -v apt-get >/dev/null; then
  echo "package_test: SKIPPED installing the package: no apt here"
elif dpkg-query -W -f='${Status}' hm-package-viewer 2>/dev/null | grep -q 'ok installed'; then
  echo "package_test: SKIPPED installing the package: hm-package-viewer is installed already," \
       "and the test will not remove a package it did not install"
else
  export DEBIAN_FRONTEND=noninteractive
  apt_opts=(-y -q -o DPkg::Lock::Timeout=300)
  # apt reads a local package only by a path that looks like one.
  if apt-get install "${apt_opts[@]}" "$deb" >"$tmp/apt-install.log" 2>&1; then
    check "apt installs the package" true
    dpkg -L hm-package-viewer >"$tmp/installed"
    check "the viewer is on the PATH" test "$(command -v hm-package-viewer)" = /usr/bin/hm-package-viewer
    check "the tool runs" test "$(hm-package-tool --version)" = "hm-package-tool $version"
    check "the tool lists the installed demo savegame" \
      bash -c 'hm-package-tool list /usr/share/hm-package-viewer/samples/demo.b | grep -q 72'
    check "man finds both pages" bash -c 'man -w hm-package-viewer && man -w hm-package-tool' \
      >/dev/null 2>&1
    check "the desktop's MIME database knows savegames" \
      grep -q 'application/x-hollowmarrane-savegame' /usr/share/mime/globs2
    if command -v update-desktop-database >/dev/null; then
      check "the desktop offers the viewer for savegames (Open with)" \
        grep -q "^application/x-hollowmarrane-savegame=.*$id.desktop" \
        /usr/share/applications/mimeinfo.cache
    fi
    apt-get remove "${apt_opts[@]}" hm-package-viewer >"$tmp/apt-remove.log" 2>&1
    check "apt removes it" test $? -eq 0
    check "dpkg no longer knows it" \
      bash -c '! dpkg-query -W -f="\${Status}" hm-package-viewer 2>/dev/null | grep -q installed'
    left=()
    while read -r path; do
      [ -f "$path" ] || [ -L "$path" ] && left+=("$path")
      # Folders of the package alone must be gone as well.
      case "$path" in
        /usr/share/hm-package-viewer*|/usr/share/doc/hm-package-viewer*)
          [ -e "$path" ] && left+=("$path") ;;
      esac
    done <"$tmp/installed"
    check "nothing is left behind (${left[*]:-})" test ${#left[@]} -eq 0
    check "the MIME database forgot savegames" \
      bash -c '! grep -q "application/x-hollowmarrane-savegame" /usr/share/mime/globs2'
  else
    cat "$tmp/apt-install.log"
    check "apt installs the package" false
  fi
fi

echo "package_test: $fails failed"
[ "$fails" -eq 0 ]
