#!/usr/bin/env bash
# Drives the Windows build of the viewer under Wine as a user would, with the
# same checks as the Linux end-to-end script where they apply: the window,
# the side panel, the help box, Wine's own open dialog, the error box, keys,
# wheel and drag, and ESC and closing the window ending it with status 1.
#
#   tests/windows/viewer_e2e_wine.sh WINDOWS_BUILD_DIR NATIVE_BUILD_DIR
#
# The Windows build directory (or the unpacked release archive) holds the
# viewer with its pictures and the demo savegame (scripts/package-windows
# puts them there); the native build supplies the other sample savegames. Wine runs in a throw-away prefix on a
# virtual display of its own with a window manager; every Wine call is
# bounded in time.
#
# Two things differ from the Linux build here, neither of which the checks
# depend on: Wine's SwapBuffers on a virtual display does not wait for a
# refresh, so the viewer draws several times as many frames and pans that
# much faster per second (speeds are per frame); and Wine leaves resizing to
# the window manager without sending WM_SIZING, so the viewer's minimum
# window size is not kept under Wine as it is under Windows.
set -u
windows=$(cd "$1" && pwd)
native=$(cd "$2" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
export E2E_PIXELS=${E2E_PIXELS:-$native/tests/e2e/pixels/hm-test-pixels}
# shellcheck source=../e2e/e2e_lib.sh
. "$here/../e2e/e2e_lib.sh"
# shellcheck source=../e2e/viewer_checks.sh
. "$here/../e2e/viewer_checks.sh"

for f in "$windows/hm-package-viewer.exe" "$windows/hm-package-tool.exe" "$windows/font.bmp" \
         "$windows/HMmap.bmp" "$windows/samples/demo.b" "$native/samples/empty.b" \
         "$native/samples/many.b" "$E2E_PIXELS"; do
  if [ ! -e "$f" ]; then
    echo "viewer_e2e_wine: $f is missing; run scripts/package-windows first" >&2
    exit 1
  fi
done
command -v wine >/dev/null && command -v xdotool >/dev/null && command -v openbox >/dev/null ||
  { echo "viewer_e2e_wine: wine, xdotool and openbox are needed (scripts/setup windows)" >&2; exit 1; }

export LIBGL_ALWAYS_SOFTWARE=1
export WINEPREFIX=$E2E_TMP/prefix
export WINEARCH=win64
export WINEDEBUG=-all
# No offer to download Wine's .NET and HTML engines while the prefix is made.
export WINEDLLOVERRIDES="mscoree,mshtml="
viewer=
cleanup() {
  [ -n "$viewer" ] && kill "$viewer" 2>/dev/null
  timeout 30 wineserver -k >/dev/null 2>&1
  stop_desktop
}
start_desktop || { stop_desktop; exit 1; }
trap cleanup EXIT

e2e_log "viewer_e2e_wine: making a Wine prefix"
if ! timeout 600 wine wineboot --init </dev/null >"$E2E_TMP/wineboot.log" 2>&1; then
  e2e_log "viewer_e2e_wine: wineboot did not finish"
  cat "$E2E_TMP/wineboot.log" >&2
  exit 1
fi

# Wine sees the Linux root as drive Z:. Its open dialog refuses a Linux path
# ("Invalid character(s) in path"), so paths are typed in the Windows form.
windows_path() {
  local p=${1//\//\\}
  echo "Z:$p"
}

title='^Hollowmarrane  Package Viewer'

# Starts the viewer from the Windows build directory (it reads its pictures
# from the working directory), with a savegame argument in the Windows form
# when given, and waits for its window; sets viewer and id.
start_viewer() {
  local args=()
  [ $# -gt 0 ] && args=("$(windows_path "$1")")
  (cd "$windows" && exec timeout 1200 wine hm-package-viewer.exe "${args[@]}" </dev/null \
     >>"$E2E_TMP/viewer.out" 2>&1) &
  viewer=$!
  id=$(wait_window "$title") || {
    e2e_log "the viewer's window did not appear"
    cat "$E2E_TMP/viewer.out" >&2
    return 1
  }
  xdotool windowactivate --sync "$id" >/dev/null 2>&1
  wait_first_frame
}

start_viewer || exit 1

# Wine's dialog has the focus in its file name field when it opens.
enter_path() {
  xdotool type --delay 15 "$(windows_path "$1")"
  xdotool key Return
  wait_no_window '^Open a File$'
}

# Wine's dialog takes a typed name of a file that does not exist, as
# Windows' does without OFN_FILEMUSTEXIST, so the reader meets it at once.
open_unreadable() {
  open_savegame "$E2E_TMP/no-such-savegame.b"
}

check_first_screen
check_savegames "$windows/samples/demo.b" "$native/samples/empty.b"
check_view_moves "$windows/samples/demo.b"
check_escape

# The savegame argument, following it, and a drop through Wine's own XDND
# support, which turns it into WM_DROPFILES.
E2E_DROP=$native/tests/e2e/xdnd/hm-xdnd-drop
check "the drag source is built ($E2E_DROP)" test -x "$E2E_DROP"
check_following "$windows/samples/demo.b" "$native/samples/many.b"
check_missing_argument

# The user's own map: hm-package-tool.exe map writes it into
# %LOCALAPPDATA%\hm-package-viewer, where the viewer finds it.
local_app_data=$(timeout 300 wine cmd /c echo %LOCALAPPDATA% </dev/null 2>/dev/null | tr -d '\r')
local_app_data=$(timeout 300 winepath -u "$local_app_data" 2>/dev/null)
import_own_map() {
  rm -f "$local_app_data/hm-package-viewer/HMmap.bmp"
  (cd "$E2E_TMP" && timeout 600 wine "$windows/hm-package-tool.exe" map --ref "$2" --ref "$3" \
     "$(windows_path "$1")" </dev/null >>"$E2E_TMP/tool.out" 2>&1) &&
    test -f "$local_app_data/hm-package-viewer/HMmap.bmp"
}
reset_own_map() {
  (cd "$E2E_TMP" && timeout 600 wine "$windows/hm-package-tool.exe" map --reset </dev/null \
     >>"$E2E_TMP/tool.out" 2>&1) &&
    test ! -e "$local_app_data/hm-package-viewer/HMmap.bmp"
}
start_viewer_elsewhere() {
  mkdir -p "$E2E_TMP/no-pictures"
  (cd "$E2E_TMP/no-pictures" && exec timeout 1200 wine "$windows/hm-package-viewer.exe" \
     </dev/null >>"$E2E_TMP/viewer.out" 2>&1) &
  viewer=$!
  id=$(wait_window "$title") || {
    e2e_log "the viewer's window did not appear"
    cat "$E2E_TMP/viewer.out" >&2
    return 1
  }
  xdotool windowactivate --sync "$id" >/dev/null 2>&1
  wait_first_frame
}
check "Wine names a folder for %LOCALAPPDATA% ($local_app_data)" test -d "$local_app_data"
check_own_map

# A windowed program has no console: --version and a wrong option show
# their text in a box, and the program ends with 0 or 2 when it is closed.
check_command_line_box() {
  local arg=$1 want=$2 box
  (cd "$windows" && exec timeout 600 wine hm-package-viewer.exe "$arg" </dev/null \
     >>"$E2E_TMP/viewer.out" 2>&1) &
  viewer=$!
  box=$(wait_window '^hm-package-viewer$')
  check "'$arg' shows a box" test -n "$box"
  if [ -n "$box" ]; then
    # Under load the box may take a moment to take keys: Enter is pressed
    # again until it is gone.
    for _ in 1 2 3 4 5; do
      xdotool windowactivate --sync "$box" >/dev/null 2>&1
      xdotool key Return
      wait_no_window '^hm-package-viewer$' 3 && break
    done
  fi
  wait_viewer
  check "'$arg' ends with status $want (got $status)" test "$status" -eq "$want"
}
check_command_line_box --version 0
check_command_line_box --no-such-option 2

# Closing the window as the user does, with the window manager's Alt+F4,
# which Wine turns into WM_CLOSE.
if start_viewer; then
  xdotool key alt+F4
  wait_viewer
  check "closing the window ends the viewer with status 1 (got $status)" test "$status" -eq 1
else
  check "the viewer starts a second time" false
fi

# Started from another folder with a savegame on its command line, as when a
# savegame is dropped onto the .exe: the pictures are found beside the .exe.
mkdir -p "$E2E_TMP/elsewhere" "$E2E_TMP/My Saves"
cp "$windows/samples/demo.b" "$E2E_TMP/My Saves/slot 1.b"
(cd "$E2E_TMP/elsewhere" && exec timeout 1200 wine "$windows/hm-package-viewer.exe" \
   "$(windows_path "$E2E_TMP/My Saves/slot 1.b")" </dev/null >>"$E2E_TMP/viewer.out" 2>&1) &
viewer=$!
id=$(wait_window "$title")
check "the viewer started from another folder opens its window" test -n "$id"
if [ -n "$id" ]; then
  n=$(markers_until -eq "$(red_pixels "$s/demo.png")" "$s/elsewhere.png")
  # The demo savegame opened through the dialog earlier in this run: as many
  # marker pixels, and the same count in the panel's font.
  check "the savegame's markers show ($n pixels)" test "$n" -eq "$(red_pixels "$s/demo.png")"
  check "no box reports a missing picture or savegame" test -z "$(find_window '^(Error|3D View)$')"
  check "the map shows its picture, found beside the .exe" \
    pixel_far "$s/elsewhere.png" 300 300 96 100 104
  check "the panel's text shows the savegame's count" \
    differs "$s/elsewhere.png" "$s/demo.png" "$count_region" 0 -eq 0
  check_escape
fi

# The keys beyond the classic ones and a confirmed pickup. Last, as what
# they change is kept in the prefix's %APPDATA% for every later start.
# Wine shows a window kept above as the window manager's above state.
above_state() {
  if xprop -id "$id" _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE; then echo above; else echo normal; fi
}
# The checks expect a viewer that starts afresh (under Linux each has a
# settings folder of its own): what one left in %APPDATA% (the information
# layer on, a filter) goes before the next.
collect_tool=$native/tests/e2e/collect/hm-test-collect
roaming_settings=$WINEPREFIX/drive_c/users/$(whoami)/AppData/Roaming/hm-package-viewer
if [ -x "$collect_tool" ]; then
  rm -rf "$roaming_settings"
  check_layer_and_pin "$windows/samples/demo.b" "$collect_tool"
  rm -rf "$roaming_settings"
  check_player_mode "$windows/samples/demo.b"
  rm -rf "$roaming_settings"
  check_route "${collect_tool%/*}/hm-test-savegame" "$collect_tool"
  check "the settings are kept in %APPDATA%" test -f "$roaming_settings/settings.txt"
else
  check "the savegame writers of the checks are built ($collect_tool)" false
fi

e2e_summary
