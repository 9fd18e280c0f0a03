#!/usr/bin/env bash
# Installs the build into a temporary prefix as a user would
# (cmake --install --prefix) and checks what arrives there: the file list,
# and the desktop's own validators on the installed files (the desktop
# entry, the AppStream metainfo, the MIME type with a sample savegame, the
# manual pages).
#   install_tree_test.sh BUILD_DIR
set -u
build=$(cd "$1" && pwd)
fails=0
check() {
  local what=$1; shift
  if "$@"; then echo "ok: $what"; else echo "FAIL: $what"; fails=$((fails + 1)); fi
}
for tool in desktop-file-validate appstreamcli update-mime-database update-desktop-database \
            xdg-mime mimetype man gzip; do
  command -v "$tool" >/dev/null ||
    { echo "install_tree_test: $tool is missing (scripts/setup installs it)"; exit 1; }
done

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
prefix=$tmp/prefix
cmake --install "$build" --prefix "$prefix" >"$tmp/install.log" 2>&1 ||
  { cat "$tmp/install.log"; echo "FAIL: cmake --install"; exit 1; }

id=net.hmviewer.PackageViewer
expected=(
  bin/hm-package-tool
  bin/hm-package-viewer
  share/applications/$id.desktop
  share/doc/hm-package-viewer/README.md
  share/doc/hm-package-viewer/copyright
  share/hm-package-viewer/HMmap.bmp
  share/hm-package-viewer/font.bmp
  share/hm-package-viewer/samples/demo.b
)
for f in index.html overlay.html page.js overlay.js map_view.js style.css \
    leaflet/leaflet.js leaflet/leaflet.css leaflet/LICENSE; do
  expected+=("share/hm-package-viewer/web/$f")
done
for size in 16 32 48 64 128 256; do
  expected+=("share/icons/hicolor/${size}x$size/apps/$id.png")
done
expected+=(
  share/man/man1/hm-package-tool.1.gz
  share/man/man1/hm-package-viewer.1.gz
  share/metainfo/$id.metainfo.xml
  share/mime/packages/$id.xml
)
(cd "$prefix" && find . \( -type f -o -type l \) | sed 's|^\./||' | LC_ALL=C sort) >"$tmp/got"
printf '%s\n' "${expected[@]}" | LC_ALL=C sort >"$tmp/want"
check "the installed files are exactly the expected ones" diff -u "$tmp/want" "$tmp/got"
check "the programs are executable" test -x "$prefix/bin/hm-package-viewer" -a -x "$prefix/bin/hm-package-tool"
check "the installed tool finds its page (serve --help needs none, so ask for the map)" \
  test -f "$prefix/share/hm-package-viewer/web/index.html"
check "nothing is installed outside the prefix's bin and share" \
  test "$(cd "$prefix" && ls | tr '\n' ' ')" = "bin share "

# Validators: no error, and no warning either.
desktop=$prefix/share/applications/$id.desktop
out=$(desktop-file-validate "$desktop" 2>&1)
check "desktop-file-validate passes without a word ($out)" test -z "$out"
check "the desktop entry starts the viewer with the file" grep -qx 'Exec=hm-package-viewer %f' "$desktop"
check "the desktop entry names the window class" grep -qx "StartupWMClass=$id" "$desktop"
check "the desktop entry takes the savegame type" \
  grep -qx 'MimeType=application/x-hollowmarrane-savegame;' "$desktop"
check "the desktop entry's icon is installed" grep -qx "Icon=$id" "$desktop"

out=$(appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml" 2>&1)
check "appstreamcli validate passes" test $? -eq 0
check "the metainfo has no error or warning" bash -c '! grep -qE "^[EW]:" <<<"$1"' _ "$out"
version=$("$build/hm-package-tool" --version | awk '{print $2}')
check "the metainfo names this release ($version)" \
  grep -q "<release version=\"$version\"" "$prefix/share/metainfo/$id.metainfo.xml"

# The MIME type, as the desktop sees it: the database is made on the prefix,
# and a savegame (whose content says nothing) is known by its name.
share=$prefix/share
update-mime-database "$share/mime" >/dev/null 2>&1
update-desktop-database "$share/applications" >/dev/null 2>&1
mkdir -p "$tmp/saves"
cp "$build/samples/demo.b" "$tmp/saves/slot 1.b"
# Through the generic desktop's reader, and through GLib's (GNOME and others).
type=$(XDG_DATA_HOME=$tmp/nohome XDG_DATA_DIRS=$share:/usr/share xdg-mime query filetype "$tmp/saves/slot 1.b")
check "xdg-mime knows a savegame ($type)" test "$type" = application/x-hollowmarrane-savegame
if command -v gio >/dev/null; then
  type=$(XDG_CURRENT_DESKTOP=GNOME XDG_DATA_HOME=$tmp/nohome XDG_DATA_DIRS=$share:/usr/share \
         xdg-mime query filetype "$tmp/saves/slot 1.b")
  check "GLib knows a savegame too ($type)" test "$type" = application/x-hollowmarrane-savegame
fi
default=$(XDG_DATA_HOME=$tmp/nohome XDG_DATA_DIRS=$share:/usr/share XDG_CONFIG_HOME=$tmp/noconfig \
          xdg-mime query default application/x-hollowmarrane-savegame)
check "the viewer is the program for savegames ($default)" test "$default" = "$id.desktop"
type=$(XDG_DATA_HOME=$tmp/nohome XDG_DATA_DIRS=/usr/share xdg-mime query filetype "$tmp/saves/slot 1.b")
check "without our type the savegame is something else ($type)" \
  test "$type" != application/x-hollowmarrane-savegame

# The manual pages render without a warning from man or groff.
for page in hm-package-viewer hm-package-tool; do
  file=$share/man/man1/$page.1.gz
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$file" 2>&1 >"$tmp/$page.txt")
  check "man -l renders $page(1) without warnings ($warnings)" test -z "$warnings"
  check "$page(1) has its name section" grep -q "^NAME" "$tmp/$page.txt"
done
viewer_page=$tmp/hm-package-viewer.txt
for words in SAVEGAME --help --version ESC "keypad" "mouse wheel" "four times" \
             "share/hm-package-viewer" "own folder" "EXIT STATUS"; do
  check "hm-package-viewer(1) tells of '$words'" grep -q -- "$words" "$viewer_page"
done
for option in $("$build/hm-package-viewer" --help | grep -oE -- '--[a-z-]+' | sort -u); do
  check "hm-package-viewer(1) names $option, as the viewer's --help does" \
    grep -q -- "$option" "$viewer_page"
done
# Every command and option that the tool's help names is in its manual.
tool_page=$tmp/hm-package-tool.txt
commands=$("$build/hm-package-tool" --help | awk '/^  [a-z]+ /{print $1}')
for command in $commands; do
  check "hm-package-tool(1) describes '$command'" grep -qE "^       $command( |$)" "$tool_page"
  for option in $("$build/hm-package-tool" "$command" --help | grep -oE -- '--[a-z-]+' | sort -u); do
    check "hm-package-tool(1) names $command's $option" grep -q -- "$option" "$tool_page"
  done
done
for command in list diff image render; do
  check "hm-package-tool(1) describes '$command'" grep -qE "^       $command( |$)" "$tool_page"
done
for status in 0 1 2; do
  check "hm-package-tool(1) explains exit status $status" grep -qE "^       $status( |$)" "$tool_page"
done

echo "install_tree_test: $fails failed"
[ "$fails" -eq 0 ]
