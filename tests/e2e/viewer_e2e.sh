#!/usr/bin/env bash
# Drives the real viewer as a user would: keys, mouse and the real open
# dialog, on a virtual display of its own with a window manager. Checks
# what the user would see at chosen pixels of screenshots.
#   viewer_e2e.sh BUILD_DIR DROP_TOOL COLLECT_TOOL
set -u
build=$(cd "$1" && pwd)
drop_tool=$2
collect_tool=$3
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=e2e_lib.sh
. "$here/e2e_lib.sh"
# shellcheck source=viewer_checks.sh
. "$here/viewer_checks.sh"
# shellcheck source=zenity_chooser.sh
. "$here/zenity_chooser.sh"

command -v xdotool >/dev/null && command -v openbox >/dev/null && command -v zenity >/dev/null ||
  { echo "e2e: xdotool, openbox and zenity are needed (scripts/setup installs them)"; exit 1; }
export LIBGL_ALWAYS_SOFTWARE=1
# In the sanitizer build, what the desktop libraries keep until exit is not
# the viewer's leak.
export LSAN_OPTIONS="suppressions=$here/../support/lsan_display.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
start_desktop || { stop_desktop; exit 1; }
trap stop_desktop EXIT
# What the viewer keeps between runs goes to a folder of this run's own.
export XDG_CONFIG_HOME=$E2E_TMP/config

install_zenity_wrapper

title='^Hollowmarrane  Package Viewer'
cd "$build"

# Starts the viewer from the build directory (it reads its pictures from the
# working directory), with a savegame argument when given: relative to that
# directory, as a user in a terminal would type it. Sets viewer and id.
start_viewer() {
  local args=()
  [ $# -gt 0 ] && args=("$(realpath -m --relative-to="$build" "$1")")
  ./hm-package-viewer "${args[@]}" 2>>"$E2E_TMP/viewer.err" &
  viewer=$!
  id=$(wait_window "$title") || {
    e2e_log "the viewer's window did not appear"
    cat "$E2E_TMP/viewer.err" >&2
    return 1
  }
  activate "$id"
  wait_first_frame
}

# The user's own map, through the tool, with a viewer started in a folder
# that holds no pictures: the map then comes from the user's folder and
# the font from beside the viewer.
import_own_map() {
  "$build/hm-package-tool" map --ref "$2" --ref "$3" "$1" >>"$E2E_TMP/tool.out" 2>&1
}
reset_own_map() {
  "$build/hm-package-tool" map --reset >>"$E2E_TMP/tool.out" 2>&1
}
start_viewer_elsewhere() {
  mkdir -p "$E2E_TMP/elsewhere"
  (cd "$E2E_TMP/elsewhere" && exec "$build/hm-package-viewer") 2>>"$E2E_TMP/viewer.err" &
  viewer=$!
  id=$(wait_window "$title") || {
    e2e_log "the viewer's window did not appear"
    cat "$E2E_TMP/viewer.err" >&2
    return 1
  }
  activate "$id"
  wait_first_frame
}

start_viewer || exit 1

check_first_screen
check_savegames "$build/samples/demo.b" "$build/samples/empty.b"
# The same savegame drawn by the viewer's own code off the screen, in this
# run: the count's characters must be the same pixels. The map beneath them
# is filtered differently off the screen by at most one step.
check "the tool draws the demo savegame off the screen" \
  bash -c 'cd "$1" && ./hm-package-tool render --out "$2" samples/demo.b' _ "$build" "$s/reference.png"
check "the count reads as the demo savegame's 72" \
  differs "$s/demo.png" "$s/reference.png" "$count_region" 1 -eq 0
check_view_moves "$build/samples/demo.b"
check_escape

E2E_DROP=$drop_tool
check_following "$build/samples/demo.b" "$build/samples/many.b"
check_late_drop "$build/samples/demo.b"

# The window manager's stacking state of the viewer's window.
above_state() {
  if xprop -id "$id" _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE; then echo above; else echo normal; fi
}
check_layer_and_pin "$build/samples/demo.b" "$collect_tool"
check_player_mode "$build/samples/demo.b"
check_window_kept "$build/samples/demo.b"
check_route "${collect_tool%/*}/hm-test-savegame" "$collect_tool"
check_failed_open "$build/samples/demo.b" "$build/samples/damaged.b" "$collect_tool"
check_answers_while_planning "${collect_tool%/*}/hm-test-savegame"
check_missing_argument
check_own_map
[ -n "$viewer" ] && kill "$viewer" 2>/dev/null

e2e_summary
