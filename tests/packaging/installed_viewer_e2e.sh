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
# What the viewer keeps between runs goes to a folder of this run's own:
# the settings of whoever runs the tests (a pin, the layers, a filter)
# must not change the frame checked here.
export XDG_CONFIG_HOME=$E2E_TMP/config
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
# shellcheck source=../e2e/viewer_checks.sh
. "$here/../e2e/viewer_checks.sh"
start_installed() {
  (cd "$E2E_TMP/elsewhere" && PATH="$prefix/bin:$PATH" exec "${argv[@]}" \
     2>>"$E2E_TMP/viewer.err") &
  viewer=$!
}

# The viewer's window, once its first frame is drawn (the side panel at the
# right); sets id.
first_frame() {
  id=$(find_window "$title")
  [ -n "$id" ] && pixels grab "$id" "$s/first-frame.png" 2>/dev/null &&
    pixel_near "$s/first-frame.png" 630 472 "${panel[@]}"
}

start_installed
check "the installed viewer's window appears" wait_for "$E2E_WAIT" first_frame ||
  { cat "$E2E_TMP/viewer.err"; exit 1; }
xdotool windowactivate --sync "$id" >/dev/null 2>&1
check "the savegame's markers show" wait_for "$E2E_WAIT" shows "$s/installed.png" red_count -gt 200
check "no box reports a missing picture or savegame" \
  test -z "$(find_window '^(Error|3D View)$')"
check "the title names the savegame" bash -c 'xprop -id "$1" WM_NAME | grep -q "slot 1.b"' _ "$id"
# The map is the picture, not the plain square that stands in for it.
check "the map shows its picture" pixel_far "$s/installed.png" 300 300 96 100 104
check "the map starts inside its edge" pixel_far "$s/installed.png" 100 240 13 13 26
# The panel's text (the count and "packages left") is drawn with the font.
# (Every channel above 80 %: 205 to 255.)
bright=$(colour_pixels "$s/installed.png" 140x100+500+0 230 230 230 25)
check "the panel's text shows ($bright bright pixels)" test "$bright" -gt 100
class=$(xprop -id "$id" WM_CLASS | sed 's/.*= //')
check "the window's class is the desktop entry's StartupWMClass ($class)" \
  grep -q "\"$(sed -n 's/^StartupWMClass=//p' "$desktop")\"" <<<"$class"
check "the window carries the program's icon" \
  bash -c 'xprop -id "$1" _NET_WM_ICON | grep -q "Icon (64 x 64)"' _ "$id"

# The same frame as the build tree's code draws off the screen: the same
# pixels, but for the map's filtering there, which may differ by a step.
check "the build's tool draws the savegame off the screen" \
  bash -c 'cd "$1" && ./hm-package-tool render --out "$2" samples/demo.b' _ "$build" "$s/reference.png"
check "the frame is the one the build's code draws" \
  differs "$s/installed.png" "$s/reference.png" 640x480+0+0 1 -eq 0
xdotool windowactivate --sync "$id" >/dev/null 2>&1
xdotool keydown Escape
wait_viewer
xdotool keyup Escape
check "ESC ends the installed viewer with status 1 (got $status)" test "$status" -eq 1

# Without its data folder the installed viewer looks in vain: one box per
# picture, then the viewer runs with the plain map square.
mv "$prefix/share/hm-package-viewer" "$prefix/share/moved-away"
start_installed
# The boxes come one after the other, before the viewer's window shows, and
# each may get the last one's window id: a box is told apart by a mark this
# script puts on it.
unmarked_box() {
  local box
  box=$(find_window '^Error$')
  [ -n "$box" ] && ! xprop -id "$box" HM_E2E_SEEN 2>/dev/null | grep -q '= 1' && echo "$box"
}
box_or_viewer() { [ -n "$(unmarked_box)" ] || first_frame; }
boxes=0
while wait_for "$E2E_WAIT" box_or_viewer 2>/dev/null; do
  box=$(unmarked_box) || break
  boxes=$((boxes + 1))
  xprop -id "$box" -f HM_E2E_SEEN 8c -set HM_E2E_SEEN 1
  xdotool windowactivate --sync "$box" >/dev/null 2>&1
  xdotool key Return
done
check "each missing picture is reported once ($boxes boxes)" test "$boxes" -eq 2
check "the viewer runs on without its pictures" first_frame
if [ -n "$id" ]; then
  check "a plain map square stands in for the map" \
    wait_for "$E2E_WAIT" shows "$s/plain.png" pixel_near 300 300 96 100 104 4
  check "the markers still show" red_count "$s/plain.png" -gt 200
fi

e2e_summary
