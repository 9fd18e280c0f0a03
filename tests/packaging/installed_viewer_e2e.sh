#!/usr/bin/env bash
# The installed viewer as the desktop starts it: installed into a temporary
# prefix (cmake --install), started through its desktop entry's Exec line
# with a savegame for %f, from a working directory that has nothing of the
# viewer's. It must find its pictures in the prefix's data folder and show
# the map, the panel's text and the savegame's markers, in a window whose
# class is the desktop entry's with the program's icon. Then, with the data
# folder gone, each missing picture is reported once and the viewer still
# runs, with a plain map.
#   installed_viewer_e2e.sh BUILD_DIR
set -u
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../e2e/e2e_lib.sh
. "$here/../e2e/e2e_lib.sh"

command -v xdotool >/dev/null && command -v openbox >/dev/null ||
  { echo "e2e: xdotool and openbox are needed (scripts/setup installs them)"; exit 1; }
export LIBGL_ALWAYS_SOFTWARE=1
export LSAN_OPTIONS="suppressions=$here/../support/lsan_display.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
viewer=
cleanup() {
  [ -n "$viewer" ] && kill "$viewer" 2>/dev/null
  stop_desktop
}
start_desktop || { stop_desktop; exit 1; }
trap cleanup EXIT

prefix=$E2E_TMP/prefix
cmake --install "$build" --prefix "$prefix" >"$E2E_TMP/install.log" 2>&1 ||
  { cat "$E2E_TMP/install.log"; e2e_log "cmake --install failed"; exit 1; }
id_name=net.hmviewer.PackageViewer
desktop=$prefix/share/applications/$id_name.desktop

# A savegame in a folder with a blank in its name, as a file manager hands
# it over, and a working directory of its own.
mkdir -p "$E2E_TMP/My Saves" "$E2E_TMP/elsewhere"
savegame="$E2E_TMP/My Saves/slot 1.b"
cp "$build/samples/demo.b" "$savegame"

# The Exec line as a desktop launcher runs it: split into words, %f becomes
# the file as one argument, the program is looked up on the PATH.
exec_line=$(sed -n 's/^Exec=//p' "$desktop")
read -r -a words <<<"$exec_line"
argv=()
for w in "${words[@]}"; do
  [ "$w" = %f ] && argv+=("$savegame") || argv+=("$w")
done
check "the Exec line is the viewer with %f (${exec_line})" \
  test "${words[0]}" = hm-package-viewer -a "${#argv[@]}" -eq 2

title='^Hollowmarrane  Package Viewer'
start_installed() {
  (cd "$E2E_TMP/elsewhere" && PATH="$prefix/bin:$PATH" exec "${argv[@]}" \
     2>>"$E2E_TMP/viewer.err") &
  viewer=$!
}

start_installed
id=$(wait_window "$title" 30) || { e2e_log "the viewer's window did not appear"; cat "$E2E_TMP/viewer.err"; exit 1; }
xdotool windowactivate --sync "$id" >/dev/null 2>&1
sleep 1.5
check "no box reports a missing picture or savegame" \
  test -z "$(find_window '^(Error|3D View)$')"
check "the title names the savegame" bash -c 'xprop -id "$1" WM_NAME | grep -q "slot 1.b"' _ "$id"
s=$E2E_TMP
shot "$id" "$s/installed.png"
markers=$(red_pixels "$s/installed.png")
check "the savegame's markers show ($markers red pixels)" test "$markers" -gt 200
# The map is the picture, not the plain square that stands in for it.
check "the map shows its picture" pixel_far "$s/installed.png" 300 300 96 100 104
check "the map starts inside its edge" pixel_far "$s/installed.png" 100 240 13 13 26
# The panel's text (the count and "packages left") is drawn with the font.
bright=$(convert "$s/installed.png" -crop 140x100+500+0 +repage -fx '(r>0.8&&g>0.8&&b>0.8)?1:0' \
         -format '%[fx:round(mean*w*h)]' info:)
check "the panel's text shows ($bright bright pixels)" test "$bright" -gt 100
class=$(xprop -id "$id" WM_CLASS | sed 's/.*= //')
check "the window's class is the desktop entry's StartupWMClass ($class)" \
  grep -q "\"$(sed -n 's/^StartupWMClass=//p' "$desktop")\"" <<<"$class"
check "the window carries the program's icon" \
  bash -c 'xprop -id "$1" _NET_WM_ICON | grep -q "Icon (64 x 64)"' _ "$id"

# The same frame as the build tree's viewer would draw: the very same pixels.
if (cd "$build" && ./tools/hm-screenshot samples/demo.b "$s/reference.png") >/dev/null 2>&1; then
  check "the frame is the one the build's viewer draws" \
    test "$(differing_pixels "$s/reference.png" "$s/installed.png" 640x480+0+0)" -eq 0
fi
xdotool windowactivate --sync "$id" >/dev/null 2>&1
tap Escape
for _ in $(seq 100); do kill -0 "$viewer" 2>/dev/null || break; sleep 0.1; done
wait "$viewer"; rc=$?; viewer=
check "ESC ends the installed viewer with status 1 (got $rc)" test "$rc" -eq 1

# Without its data folder the installed viewer looks in vain: one box per
# picture, then the viewer runs with the plain map square.
mv "$prefix/share/hm-package-viewer" "$prefix/share/moved-away"
start_installed
# One box after the other (each may get the last one's window id): each
# one found is closed, until no further box comes.
boxes=0
for _ in 1 2 3 4; do
  box=$(wait_window '^Error$' 15) || break
  boxes=$((boxes + 1))
  xdotool windowactivate --sync "$box" >/dev/null 2>&1
  sleep 0.3
  tap Return
  sleep 1.5
done
check "each missing picture is reported once ($boxes boxes)" test "$boxes" -eq 2
id=$(wait_window "$title" 30)
check "the viewer runs on without its pictures" test -n "$id"
if [ -n "$id" ]; then
  sleep 1
  shot "$id" "$s/plain.png"
  check "a plain map square stands in for the map" pixel_near "$s/plain.png" 300 300 96 100 104 4
  check "the markers still show" test "$(red_pixels "$s/plain.png")" -gt 200
fi

e2e_summary
