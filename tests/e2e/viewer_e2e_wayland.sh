#!/usr/bin/env bash
# Drives the real viewer under a real Wayland compositor as a user would:
# weston, with its X11 backend, in a virtual display of our own; the viewer
# runs on SDL's Wayland driver, and so does the desktop's chooser (GTK).
# xdotool types and points into weston's X window, which hands the input on
# to its Wayland clients; screenshots are read from that window. The same
# checks as under X11, then what is Wayland's own: the decorations, the app
# id, the minimum size and the close button. Files are dropped on the viewer
# from hm-wayland-drop (DROP_TOOL), a drag source of the tests' own.
#   viewer_e2e_wayland.sh BUILD_DIR DROP_TOOL
#
# Weston's headless backend offers no input seat, and SDL's Wayland driver
# does not start without one: hence the X11 backend. Where weston is not
# installed or cannot start, the run fails and says so: nothing is skipped.
set -u
build=$(cd "$1" && pwd)
drop_tool=$2
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$here/../.." && pwd)
# shellcheck source=e2e_lib.sh
. "$here/e2e_lib.sh"
# shellcheck source=viewer_checks.sh
. "$here/viewer_checks.sh"
# shellcheck source=zenity_chooser.sh
. "$here/zenity_chooser.sh"

cannot_run() { echo "viewer_e2e_wayland: FAIL: $*"; exit 1; }

command -v weston >/dev/null && command -v weston-debug >/dev/null ||
  cannot_run "weston is not installed (scripts/setup installs it)"
command -v xdotool >/dev/null && command -v zenity >/dev/null ||
  { echo "e2e: xdotool and zenity are needed (scripts/setup installs them)"; exit 1; }
export LIBGL_ALWAYS_SOFTWARE=1
# In the sanitizer build, the leak check breaks down now and then in its own
# thread tracer as a program exits under weston ("LeakSanitizer has
# encountered a fatal error", status 134), which hides the status the
# viewer ended with, and that status is what these checks are about. The
# leak check runs where it holds: the unit tests and the end-to-end checks
# under X11 (README, "Tests").
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

E2E_WESTON=
output_width=1200
output_height=960
cleanup() {
  [ -n "${viewer:-}" ] && kill "$viewer" 2>/dev/null
  [ -n "$E2E_WESTON" ] && kill "$E2E_WESTON" 2>/dev/null
  stop_desktop
}

# Weston in our own display, with no panel, no on-screen keyboard, no
# animations and a plain grey background, so that what is not the viewer
# is easy to tell from it; its keys do not repeat, as the X display's do not
# (e2e_lib.sh). Sets `weston_window`, its X window.
start_weston() {
  export XDG_RUNTIME_DIR=$E2E_TMP/runtime
  mkdir -m 700 "$XDG_RUNTIME_DIR"
  cat >"$E2E_TMP/weston.ini" <<'INI'
[core]
idle-time=0
[shell]
background-color=0xff808080
panel-position=none
locking=false
animation=none
startup-animation=none
close-animation=none
focus-animation=none
[input-method]
path=
[keyboard]
repeat-rate=0
INI
  export WAYLAND_DISPLAY=hm-e2e
  # Now and then weston's X11 backend fails to start on a loaded machine;
  # it is given three tries.
  local try
  for try in 1 2 3; do
    weston --backend=x11-backend.so --use-pixman --width=$output_width --height=$output_height \
      --socket=$WAYLAND_DISPLAY --config="$E2E_TMP/weston.ini" --debug \
      --log="$E2E_TMP/weston.log" >>"$E2E_TMP/weston.out" 2>&1 &
    E2E_WESTON=$!
    wait_for "$E2E_WAIT" weston_up_or_gone
    weston_window=$(find_x_window '^Weston Compositor')
    [ -n "$weston_window" ] && weston-debug -l >/dev/null 2>&1 && return 0
    kill "$E2E_WESTON" 2>/dev/null
    wait "$E2E_WESTON" 2>/dev/null
    E2E_WESTON=
    sleep 1
  done
  return 1
}

# True once weston answers with its window up, or has ended.
weston_up_or_gone() {
  ! kill -0 "$E2E_WESTON" 2>/dev/null && return 0
  [ -n "$(find_x_window '^Weston Compositor')" ] && weston-debug -l >/dev/null 2>&1
}

# e2e_lib.sh's X window search, kept for weston's own window.
find_x_window() {
  xwininfo -root -tree 2>/dev/null | awk -v re="$1" '
    match($0, /"[^"]*"/) {
      name = substr($0, RSTART + 1, RLENGTH - 2)
      if (name ~ re) { print $1; exit }
    }'
}

# --- Windows as weston sees them --------------------------------------------
# Weston's scene graph lists every top-level window with its process, title,
# app id and place on the output. A window is named "PID:SURFACE".

# One line per top-level window: "PID:SURFACE X Y W H APPID<tab>TITLE".
toplevels() {
  weston-debug scene-graph 2>/dev/null | awk '
    /role xdg_toplevel/ {
      line = $0
      match(line, /PID [0-9]+/); pid = substr(line, RSTART + 4, RLENGTH - 4)
      match(line, /surface ID [0-9]+/); sid = substr(line, RSTART + 11, RLENGTH - 11)
      title = line; sub(/.*top-level window \047/, "", title)
      app = "-"
      if (title ~ /\047 of /) {
        app = title; sub(/.*\047 of /, "", app); sub(/, 0x[0-9a-f]+\):$/, "", app)
        sub(/\047 of .*/, "", title)
      } else {
        sub(/\047, 0x[0-9a-f]+\):$/, "", title)
      }
      want = 1; next
    }
    want && /position:/ {
      gsub(/[(),]/, " ")
      printf "%s:%s %d %d %d %d %s\t%s\n", pid, sid, $2, $3, $5 - $2, $6 - $3, app, title
      want = 0
    }'
}

find_window() {
  toplevels | awk -F '\t' -v re="$1" '$2 ~ re { split($1, f, " "); print f[1]; exit }'
}

# "X Y W H" of a window's client area on weston's output.
geometry() {
  toplevels | awk -v w="$1" '$1 == w { print $2, $3, $4, $5; exit }'
}

app_id() {
  toplevels | awk -v w="$1" '$1 == w { split($0, f, "\t"); split(f[1], g, " "); print g[6]; exit }'
}

# Puts weston's pointer on a point of its output. Weston's X11 backend moves
# its pointer by the differences between X's motion events and stops it at
# the output's edge, so the two drift apart; only entering its X window sets
# the place outright. Hence the way out and in again (with no button held:
# weston ignores an entry during a drag).
warp_to() {
  xdotool mousemove $((output_width + 40)) $((output_height + 40))
  sleep 0.05
  xdotool mousemove --window "$weston_window" "$1" "$2"
  sleep 0.05
}

# Weston draws the pointer into its output: it is moved off the viewer
# while a picture is taken (and given a moment to be drawn away), and back
# to where the checks left it. Not during a drag: that would drag the map
# along; the pointer then shows where the drag has put it.
shot() {
  local g X Y SCREEN WINDOW
  g=($(geometry "$1"))
  [ ${#g[@]} -eq 4 ] || { e2e_log "  no window $1 to take a picture of"; return 1; }
  if [ "$E2E_BUTTON_HELD" = 1 ]; then
    pixels grab "$weston_window" "$2" "${g[2]}x${g[3]}+${g[0]}+${g[1]}" 2>/dev/null
    return
  fi
  eval "$(xdotool getmouselocation --shell)"
  warp_to $((output_width - 2)) $((output_height - 2))
  sleep 0.15
  local rc=0
  pixels grab "$weston_window" "$2" "${g[2]}x${g[3]}+${g[0]}+${g[1]}" 2>/dev/null || rc=$?
  warp_to "$X" "$Y"
  return $rc
}

client_size() {
  local g
  g=($(geometry "$1"))
  echo "${g[2]:-0} ${g[3]:-0}"
}

# A point of weston's output, relative to the viewer's client area. A plain
# move, also while a button is held: the place was set by the last warp_to.
pointer_to() {
  local g
  g=($(geometry "$id"))
  xdotool mousemove --window "$weston_window" $((g[0] + $1)) $((g[1] + $2))
}

# The viewer takes the focus with a click into its client area, left of
# the map, where a click without a drag changes nothing. (A click on the
# title bar would give the focus to the decorations' own surface, where
# weston keeps it and SDL sees no keys.) Weston gives a new window, such as
# the chooser or a box, the focus by itself.
activate() {
  [ "$1" = "$id" ] || return 0
  local g
  g=($(geometry "$id"))
  warp_to $((g[0] + 20)) $((g[1] + 400))
  xdotool click 1
  sleep 0.3
}

# The close button at the right end of the title bar.
click_close() {
  local g
  g=($(geometry "$id"))
  warp_to $((g[0] + g[2] - 14)) $((g[1] - 12))
  sleep 0.3
  xdotool click 1
}

# Starts the viewer on SDL's Wayland driver, with no X display to fall
# back on, from the build folder and with a savegame argument when given
# (relative to that folder, as typed in a terminal); waits for its window
# and sets viewer and id.
start_viewer() {
  local args=()
  [ $# -gt 0 ] && args=("$(realpath -m --relative-to="$build" "$1")")
  (cd "$build" && exec env -u DISPLAY SDL_VIDEODRIVER=wayland ./hm-package-viewer "${args[@]}" \
     2>>"$E2E_TMP/viewer.err") &
  viewer=$!
  id=$(wait_window "$title") || {
    e2e_log "the viewer's window did not appear"
    cat "$E2E_TMP/viewer.err" >&2
    return 1
  }
  wait_first_frame
}

# Drops FILE on the viewer's window (WINDOW, the first argument, is `id`)
# as a user drags it from a file manager: a press in the drag source's
# window, a move onto a point of the viewer that the source does not cover,
# and the button let go there. The pointer's steps are paced, and weston
# may take them late on a loaded machine: a drag that the source reports
# as not dropped is made again, as a user would, up to three times. A
# viewer that refuses drops refuses each of them.
wayland_drop() {
  local try rc
  for try in 1 2 3; do
    rc=0
    drag_once "$@" || rc=$?
    [ "$rc" -eq 0 ] && return 0
    e2e_log "  the drag from hm-wayland-drop ended with status $rc: $(tail -n 1 "$E2E_TMP/drop.err" 2>/dev/null)"
  done
  return "$rc"
}
drag_once() {
  local file=$2 source_pid source d g from_x from_y to_x to_y point step
  "$drop_tool" "$file" 2>>"$E2E_TMP/drop.err" &
  source_pid=$!
  source=$(wait_window '^hm-wayland-drop$') || { kill "$source_pid"; return 1; }
  sleep 0.5
  d=($(geometry "$source"))
  g=($(geometry "$id"))
  from_x=$((d[0] + d[2] / 2)); from_y=$((d[1] + d[3] / 2))
  for point in "320 240" "100 400" "540 60" "100 60" "540 400"; do
    set -- $point
    to_x=$((g[0] + $1)); to_y=$((g[1] + $2))
    [ $to_x -lt $((d[0] - 8)) ] || [ $to_x -gt $((d[0] + d[2] + 8)) ] ||
      [ $to_y -lt $((d[1] - 8)) ] || [ $to_y -gt $((d[1] + d[3] + 8)) ] && break
  done
  warp_to "$from_x" "$from_y"
  sleep 0.3
  xdotool mousedown 1
  sleep 0.3
  for step in 1 2 3 4 5 6 7 8; do
    xdotool mousemove --window "$weston_window" \
      $((from_x + (to_x - from_x) * step / 8)) $((from_y + (to_y - from_y) * step / 8))
    sleep 0.1
  done
  sleep 0.3
  xdotool mouseup 1
  wait "$source_pid"
}

# The app id that the desktop entry's name asks for: a desktop entry in the
# sources, or else the program's own name, which SDL uses when told none.
expected_app_id() {
  local entry
  entry=$(cd "$source_dir" && git ls-files '*.desktop' '*.desktop.in' 2>/dev/null | head -n 1)
  if [ -n "$entry" ]; then
    entry=${entry##*/}; entry=${entry%.in}; echo "${entry%.desktop}"
  else
    echo hm-package-viewer
  fi
}

# --- The run ------------------------------------------------------------------
start_display || { stop_desktop; exit 1; }
trap cleanup EXIT
if ! start_weston; then
  cat "$E2E_TMP/weston.log" "$E2E_TMP/weston.out" >&2 2>/dev/null
  cannot_run "weston did not start with its X11 backend (its log is above)"
fi
xdotool windowfocus "$weston_window" 2>/dev/null
install_zenity_wrapper

title='^Hollowmarrane  Package Viewer'
start_viewer || exit 1

check "the app id is the desktop entry's name ($(app_id "$id"))" \
  test "$(app_id "$id")" = "$(expected_app_id)"
g=($(geometry "$id"))
shot "$id" "$s/first.png"
import -window "$weston_window" -crop "${g[2]}x24+${g[0]}+$((g[1] - 24))" +repage "$s/titlebar.png"
check "decorations draw a title bar above the client area" \
  test "$(convert "$s/titlebar.png" -fuzz 2% -fill black -opaque 'rgb(128,128,128)' \
          -fill white +opaque black -format '%[fx:round(mean*w*h)]' info:)" -gt $((g[2] * 20))

check_first_screen
check_savegames "$build/samples/demo.b" "$build/samples/empty.b"
check "the tool draws the demo savegame off the screen" \
  bash -c 'cd "$1" && ./hm-package-tool render --out "$2" samples/demo.b' _ "$build" "$s/reference.png"
check "the count reads as the demo savegame's 72" \
  differs "$s/demo.png" "$s/reference.png" "$count_region" 1 -eq 0
check_view_moves "$build/samples/demo.b"

# Dragging the lower-right corner of the frame far inwards: the client area
# stops at the viewer's minimum, 640 x 480 with the frame that the window
# procedure counts, and the frame is drawn for that size.
g=($(geometry "$id"))
warp_to $((g[0] + g[2] + 3)) $((g[1] + g[3] + 3))
sleep 0.3
xdotool mousedown 1
for step in 560 480 400 320; do
  xdotool mousemove --window "$weston_window" $((g[0] + step)) $((g[1] + step * 3 / 4))
  sleep 0.2
done
xdotool mouseup 1
client_size_is() {
  local got
  got=$(client_size "$id")
  [ "$got" = "$1" ] && return 0
  e2e_log "  the client area is $got"
  return 1
}
check "a drag inwards stops at the minimum client size 624 x 441" \
  wait_for "$E2E_WAIT" client_size_is "624 441"
check "the panel is drawn at the smaller window's right edge" \
  wait_for "$E2E_WAIT" shows "$s/minimum.png" pixel_near 618 434 "${panel[@]}"

check_escape

# The savegame argument, following it, and a drop.
E2E_DROP=wayland_drop
check_following "$build/samples/demo.b" "$build/samples/many.b"
check_missing_argument

# Closing with the close button of the decorations.
if start_viewer; then
  click_close
  wait_viewer
  check "the close button ends the viewer with status 1 (got $status)" test "$status" -eq 1
else
  check "the viewer starts a second time" false
fi

e2e_summary
