# The end-to-end checks of the viewer that hold on every platform, shared by
# the Linux scripts (X11 and Wayland) and the Windows one under Wine. Sourced
# after e2e_lib.sh, whose window helpers (find_window, activate, pointer_to,
# shot, client_size) a script may replace where windows are not X windows.
#
# The sourcing script sets `id` (the viewer's window) and `viewer` (its
# process), and defines:
#   enter_path PATH   types PATH into the open dialog, which has the focus,
#                     and succeeds once the dialog has closed;
#   open_unreadable   opens, through the dialog, a file the viewer cannot
#                     read when it comes to it.
# check_own_map needs more of it; see there.

# Colours as the frame blends them after the first frame: the side panel over
# the background, the background alone, the help box over the background.
background=(13 13 26)
panel=(20 20 31)
helpbox=(32 32 41)
count_region=80x16+480+14   # the count's characters: "  %3d" from x 480
s=$E2E_TMP

# Opens a savegame through the dialog: 'O', the path, Enter.
open_savegame() {
  local path=$1 dialog
  activate "$id"
  tap o
  dialog=$(wait_window '^Open a File$' 30) || {
    e2e_log "the open dialog did not appear; focus on: $(xdotool getwindowfocus getwindowname 2>&1)"
    return 1
  }
  activate "$dialog"
  sleep 0.5
  enter_path "$path"
}

# The window's size, the panel, the map's edge and the help box.
check_first_screen() {
  check "the client area is 640 x 480" test "$(client_size "$id")" = "640 480"
  shot "$id" "$s/start.png"
  check "the background shows left of the map" pixel_near "$s/start.png" 20 240 "${background[@]}"
  check "the side panel shows at the right" pixel_near "$s/start.png" 630 472 "${panel[@]}"
  check "no markers before a savegame is opened" test "$(red_pixels "$s/start.png")" -eq 0
  # The map square spans about x 96..544 at the start zoom; probe just
  # inside and just outside its left edge.
  check "the map starts inside its edge" pixel_far "$s/start.png" 100 240 "${background[@]}"
  check "the map ends at its edge" pixel_near "$s/start.png" 90 240 "${background[@]}"

  tap h; sleep 0.5
  shot "$id" "$s/help.png"
  check "'H' shows the help box" pixel_near "$s/help.png" 50 440 "${helpbox[@]}"
  tap h; sleep 0.5
  shot "$id" "$s/nohelp.png"
  check "'H' again hides it" pixel_near "$s/nohelp.png" 50 440 "${background[@]}"
}

# Opening the demo savegame, one that cannot be read, and one with no
# packages left: DEMO EMPTY. Leaves the demo savegame's picture in
# $s/demo.png.
check_savegames() {
  local demo=$1 empty=$2 markers box
  check "the dialog opens the demo savegame" open_savegame "$demo"
  sleep 1
  shot "$id" "$s/demo.png"
  markers=$(red_pixels "$s/demo.png")
  check "red markers appear ($markers pixels)" test "$markers" -gt 200
  check "the count changes from 0" test "$(differing_pixels "$s/start.png" "$s/demo.png" "$count_region")" -gt 10

  check "the dialog takes a file that cannot be read" open_unreadable
  box=$(wait_window '^3D View$' 15)
  check "a file that cannot be read gives the 3D View box" test -n "$box"
  if [ -n "$box" ]; then
    activate "$box"
    xdotool key Return
    check "the box closes with Enter" wait_no_window '^3D View$' 10
  fi
  sleep 0.5
  shot "$id" "$s/kept.png"
  check "the markers of the demo savegame stay" test "$(red_pixels "$s/kept.png")" -eq "$markers"

  check "the dialog opens a savegame with no packages" open_savegame "$empty"
  sleep 1
  shot "$id" "$s/empty.png"
  check "no markers are left" test "$(red_pixels "$s/empty.png")" -eq 0
  check "the count reads 0 again" test "$(differing_pixels "$s/start.png" "$s/empty.png" "$count_region")" -eq 0
}

# Keypad plus, the wheel both ways, a held cursor key and a drag, with the
# demo savegame DEMO open again.
check_view_moves() {
  check "the demo savegame opens again" open_savegame "$1"
  sleep 1
  activate "$id"

  # Keypad plus brings the map closer: it grows past its old left edge.
  tap KP_Add; sleep 0.5
  shot "$id" "$s/zoomed.png"
  check "keypad plus brings the map closer" pixel_far "$s/zoomed.png" 90 240 "${background[@]}"

  # Wheel towards the user zooms in further, away from the user zooms out.
  pointer_to 320 240
  xdotool click 5; sleep 0.3; xdotool click 5; sleep 0.5
  shot "$id" "$s/wheel-in.png"
  check "the wheel zooms in" pixel_far "$s/wheel-in.png" 80 240 "${background[@]}"
  local _
  for _ in 1 2 3 4 5 6; do xdotool click 4; sleep 0.1; done
  sleep 0.5
  shot "$id" "$s/wheel-out.png"
  check "the wheel zooms out" pixel_near "$s/wheel-out.png" 90 240 "${background[@]}"

  # Hold cursor left: the map moves right, its left edge leaves x 100.
  xdotool keydown Left; sleep 0.6; xdotool keyup Left; sleep 0.3
  shot "$id" "$s/left.png"
  check "cursor left moves the map to the right" pixel_near "$s/left.png" 100 240 "${background[@]}"

  # Drag to the right by 100 pixels: the map moves the other way, to the
  # left, and its left part comes back under x 100.
  local x
  pointer_to 220 240; xdotool mousedown 1
  for x in 240 260 280 300 320; do pointer_to "$x" 240; sleep 0.05; done
  xdotool mouseup 1; sleep 0.5
  shot "$id" "$s/drag.png"
  check "a mouse drag moves the map" test "$(differing_pixels "$s/left.png" "$s/drag.png" 440x440+20+20)" -gt 1000
  check "the drag moved it to the left" pixel_far "$s/drag.png" 100 240 "${background[@]}"
}

# Waits for the viewer to end and sets status to its exit status, or to 124
# when it stays. (Not in a command substitution: only this shell can wait.)
wait_viewer() {
  local _
  status=124
  for _ in $(seq 150); do
    if ! kill -0 "$viewer" 2>/dev/null; then wait "$viewer"; status=$?; viewer=; return; fi
    sleep 0.1
  done
}

# ESC ends the viewer with status 1.
check_escape() {
  activate "$id"
  tap Escape
  wait_viewer
  check "ESC ends the viewer with status 1 (got $status)" test "$status" -eq 1
}

# Takes pictures of the viewer for MS milliseconds from the call, then
# looks for the first whose red marker pixels compare with WANT as OP says
# (test's -eq, -gt ...): a picture started in time counts, however long
# the machine then takes to count. Prints the count found, or the last.
# The first picture waits for two of the follower's checks and a read: one
# taken earlier could not show a change, and where a picture takes long
# (under a compositor, on a loaded machine) it would leave room for few
# others.
markers_within() {
  local op=$1 want=$2 ms=$3 start i=0 n=0
  start=$(date +%s%3N)
  sleep 0.7
  while :; do
    shot "$id" "$s/follow-$i.png"
    n=$(red_pixels "$s/follow-$i.png")
    if test "$n" "$op" "$want"; then echo "$n"; return 0; fi
    [ $(( $(date +%s%3N) - start )) -le "$ms" ] || break
    i=$((i + 1))
    sleep 0.1
  done
  echo "$n"
  return 1
}

no_box() { [ -z "$(find_window '^3D View$')" ]; }

# The savegame named on the command line, and following it while a script
# writes it as the game would: DEMO and MANY are savegames with different
# packages. The sourcing script defines
#   start_viewer [PATH]  starts the viewer, with PATH as its argument when
#                        given (in the form the platform's shell passes it),
#                        and sets `viewer` and `id`;
# and may set E2E_DROP to the drag source that drops files onto a window
# (hm-xdnd-drop WINDOW FILE).
check_following() {
  local demo=$1 many=$2 folder="$E2E_TMP/My Saves" save demo_count many_count n
  mkdir -p "$folder"
  save="$folder/slot 1.b"
  cp "$demo" "$save"
  if ! start_viewer "$save"; then
    check "the viewer starts with a savegame argument" false
    return
  fi
  n=$(markers_within -gt 200 5000)
  check "a savegame argument shows its markers ($n pixels)" test "$n" -gt 200
  demo_count=$n
  check "the title names the savegame" test -n "$(find_window ' - slot 1\.b$')"

  cat "$many" >"$save"
  n=$(markers_within -gt "$demo_count" 2000)
  check "a savegame rewritten in place is shown within two seconds ($n pixels)" \
    test "$n" -gt "$demo_count"
  # Its count, once the ghosts of the packages it no longer has are gone.
  sleep 5.5
  shot "$id" "$s/many.png"
  many_count=$(red_pixels "$s/many.png")

  cp "$demo" "$folder/slot 1.b.new"
  mv -f "$folder/slot 1.b.new" "$save"
  # The packages the new save no longer has show as fading ghosts for five
  # seconds over the markers; the exact count is there once they are gone.
  n=$(markers_within -lt "$many_count" 2000)
  check "a savegame renamed over the old one is shown within two seconds ($n pixels)" \
    test "$n" -lt "$many_count"
  n=$(markers_within -eq "$demo_count" 7000)
  check "its markers are all there once the ghosts have faded ($n pixels)" \
    test "$n" -eq "$demo_count"

  head -c 3000 "$many" >"$save"
  sleep 1.5
  shot "$id" "$s/half.png"
  check "a half-written savegame shows no box" no_box
  check "a half-written savegame keeps the markers" test "$(red_pixels "$s/half.png")" -eq "$demo_count"
  cat "$many" >"$save"
  n=$(markers_within -gt "$demo_count" 2000)
  check "the completed savegame is shown within two seconds ($n pixels)" test "$n" -gt "$demo_count"
  n=$(markers_within -eq "$many_count" 7000)
  check "all its markers are there once the ghosts have faded ($n pixels)" test "$n" -eq "$many_count"

  rm -f "$save"
  sleep 1.5
  shot "$id" "$s/deleted.png"
  check "a deleted savegame shows no box" no_box
  check "a deleted savegame keeps the markers" test "$(red_pixels "$s/deleted.png")" -eq "$many_count"
  cp "$demo" "$save"
  n=$(markers_within -eq "$demo_count" 7000)
  check "the savegame written again is shown ($n pixels)" test "$n" -eq "$demo_count"

  # A real drag and drop through the window system (XDND), from a drag
  # source of the tests' own ($E2E_DROP); the dropped savegame is then the
  # one followed.
  if [ -n "${E2E_DROP:-}" ]; then
    cp "$many" "$E2E_TMP/dropped.b"
    check "the window takes a dropped savegame" "$E2E_DROP" "$id" "$E2E_TMP/dropped.b"
    n=$(markers_within -eq "$many_count" 3000)
    check "the dropped savegame's markers show ($n pixels)" test "$n" -eq "$many_count"
    check "the title names the dropped savegame" test -n "$(find_window ' - dropped\.b$')"
    cp "$demo" "$E2E_TMP/dropped.b.new"
    mv -f "$E2E_TMP/dropped.b.new" "$E2E_TMP/dropped.b"
    n=$(markers_within -eq "$demo_count" 7000)
    check "the dropped savegame is followed ($n pixels)" test "$n" -eq "$demo_count"
  fi
  check_escape
}

# A drop onto a viewer that cannot answer (stopped here; a box or a busy
# machine does the same): the drag source gives up and goes away before the
# viewer's answer, which then reaches a window that no longer exists. The
# viewer must take that in its stride and go on answering keys.
check_late_drop() {
  local demo=$1
  if ! start_viewer "$demo"; then
    check "the viewer starts for the late drop" false
    return
  fi
  cp "$demo" "$E2E_TMP/late.b"
  kill -STOP "$viewer"
  "$E2E_DROP" --timeout 2 "$id" "$E2E_TMP/late.b" >/dev/null 2>&1
  check "the drag source gives up on a stopped viewer" test $? -eq 1
  kill -CONT "$viewer"
  sleep 1.5
  check "the viewer lives on after answering a drag source that went away" kill -0 "$viewer"
  activate "$id"
  tap h; sleep 0.5
  shot "$id" "$s/late-help.png"
  check "the viewer still answers keys after a late drop" \
    pixel_near "$s/late-help.png" 50 440 "${helpbox[@]}"
  tap h; sleep 0.3
  check_escape
}

# The keys beyond the classic ones ('I', 'P', Home, 'T') and a confirmed
# pickup, on a viewer of their own with a configuration folder of its own,
# since what they change is kept. DEMO is a savegame; COLLECT writes a copy
# of a savegame with some packages collected (hm-test-collect IN OUT N).
# `above_state` (defined by the sourcing script) prints the window's
# stacking state as the window manager keeps it ("above" or "normal").
extra_rows=160x96+480+286      # the nearest list's rows in the side panel
collected_rows=160x32+480+110  # "  N" and " collected"
check_aids() {
  local demo=$1 collect=$2 save n config_before=${XDG_CONFIG_HOME:-}
  export XDG_CONFIG_HOME=$E2E_TMP/aids-config
  save=$E2E_TMP/aids.b
  cp "$demo" "$save"
  if ! start_viewer "$save"; then
    check "the viewer starts for the added keys" false
    export XDG_CONFIG_HOME=$config_before
    return
  fi
  shot "$id" "$s/aids-off.png"
  check "no extra panel lines with the information layer off" \
    test "$(colour_pixels "$s/aids-off.png" "$extra_rows" 255 255 255 10)" -eq 0
  tap i; sleep 0.5
  shot "$id" "$s/aids-on.png"
  n=$(colour_pixels "$s/aids-on.png" "$extra_rows" 255 255 255 10)
  check "'I' shows the nearest list in the panel ($n lit pixels)" test "$n" -gt 200

  # A pin where the pointer is, away from the markers' colours.
  pointer_to 200 150; sleep 0.3
  tap p; sleep 0.5
  shot "$id" "$s/aids-pin.png"
  n=$(colour_pixels "$s/aids-pin.png" 40x40+180+130 0 217 255 40)
  check "'P' puts the pin under the pointer ($n pixels)" test "$n" -gt 20
  tap p; sleep 0.5
  shot "$id" "$s/aids-nopin.png"
  n=$(colour_pixels "$s/aids-nopin.png" 40x40+180+130 0 217 255 40)
  check "'P' on the pin takes it away ($n pixels)" test "$n" -eq 0
  tap p; sleep 0.5

  # Home after zooming in: the map's edge is back where the start view has it.
  tap KP_Add; tap KP_Add; tap KP_Add; sleep 0.3
  tap Home; sleep 0.5
  shot "$id" "$s/aids-home.png"
  check "Home returns to the start view" pixel_far "$s/aids-home.png" 100 240 "${background[@]}"
  check "Home returns to the start view's edge" \
    pixel_near "$s/aids-home.png" 90 240 "${background[@]}"

  if [ -n "$(type -t above_state)" ]; then
    tap t; sleep 0.5
    check "'T' keeps the window above the others" test "$(above_state)" = above
    tap t; sleep 0.5
    check "'T' again lets it go" test "$(above_state)" = normal
  fi

  # The game saves with two packages collected: ghosts and "2 collected",
  # then, five seconds on, neither.
  "$collect" "$save" "$save.new" 2 && mv -f "$save.new" "$save"
  sleep 1.2
  shot "$id" "$s/aids-pickup.png"
  n=$(colour_pixels "$s/aids-pickup.png" "$collected_rows" 255 255 255 10)
  check "the panel says that packages were collected ($n lit pixels)" test "$n" -gt 40
  sleep 6
  shot "$id" "$s/aids-later.png"
  check "the count of the collected is gone after its time" \
    test "$(colour_pixels "$s/aids-later.png" "$collected_rows" 255 255 255 10)" -eq 0
  n=$(differing_pixels "$s/aids-pickup.png" "$s/aids-later.png" 472x480+0+0 20)
  check "the collected packages showed as ghosts ($n pixels)" test "$n" -gt 10
  sleep 1
  shot "$id" "$s/aids-still.png"
  check "nothing is left fading after their time" \
    test "$(differing_pixels "$s/aids-later.png" "$s/aids-still.png" 472x480+0+0)" -eq 0
  check_escape

  # Kept for the next start: the layer on, the pin where it was put.
  if start_viewer "$save"; then
    shot "$id" "$s/aids-again.png"
    n=$(colour_pixels "$s/aids-again.png" "$extra_rows" 255 255 255 10)
    check "the information layer is on again at the next start" test "$n" -gt 200
    n=$(colour_pixels "$s/aids-again.png" 40x40+180+130 0 217 255 40)
    check "the pin is there again at the next start ($n pixels)" test "$n" -gt 20
    check_escape
  else
    check "the viewer starts again" false
  fi
  export XDG_CONFIG_HOME=$config_before
}

# The player's mode, on a viewer of its own with a configuration folder of
# its own: 'M', a drag that moves the map with the pointer, the wheel that
# keeps the point under the pointer, the main row's '=' that zooms, and the
# next start that reopens the savegame followed. DEMO is a savegame.
# A client pixel of pure red (a marker's inside) in a region: "X Y".
red_pixel_in() {
  local file=$1 region=$2 ox oy
  ox=$(echo "$region" | cut -d+ -f2)
  oy=$(echo "$region" | cut -d+ -f3)
  convert "$file" -crop "$region" +repage txt:- 2>/dev/null |
    awk -F'[,: ]+' -v ox="$ox" -v oy="$oy" '/#FF0000/ {print $1 + ox, $2 + oy; exit}'
}
check_player_mode() {
  local demo=$1 config_before=${XDG_CONFIG_HOME:-} save n at x y
  export XDG_CONFIG_HOME=$E2E_TMP/player-config
  save=$E2E_TMP/player.b
  cp "$demo" "$save"
  if ! start_viewer "$save"; then
    check "the viewer starts for the player's mode" false
    export XDG_CONFIG_HOME=$config_before
    return
  fi
  tap m; sleep 0.5
  shot "$id" "$s/player-whole.png"
  # The map lies left of the panel: a column just left of it is the
  # background, as the area's margin has it.
  check "'M' fits the map left of the panel" \
    pixel_near "$s/player-whole.png" 469 240 "${background[@]}" 6

  tap equal; sleep 0.4; tap equal; sleep 0.5
  shot "$id" "$s/player-closer.png"
  n=$(differing_pixels "$s/player-whole.png" "$s/player-closer.png" 460x460+6+10 30)
  check "the main row's '=' zooms in ($n pixels changed)" test "$n" -gt 20000

  # A drag of 100 pixels to the right: what was under the pointer's start
  # is 100 pixels to the right.
  xdotool mousemove --window "$id" 120 240 mousedown 1
  for x in 140 160 180 200 220; do xdotool mousemove --window "$id" "$x" 240; sleep 0.05; done
  sleep 0.3
  xdotool mouseup 1
  sleep 0.5
  shot "$id" "$s/player-dragged.png"
  convert "$s/player-closer.png" -crop 200x200+100+140 +repage "$s/player-before-crop.png"
  convert "$s/player-dragged.png" -crop 200x200+200+140 +repage "$s/player-after-crop.png"
  n=$(differing_pixels "$s/player-before-crop.png" "$s/player-after-crop.png" 200x200+0+0 40)
  check "a drag of 100 pixels moves the map 100 pixels with it ($n pixels differ)" \
    test "$n" -lt 2000
  check "its markers moved with it" test "$(red_pixels "$s/player-before-crop.png")" -gt 0 -a \
    "$(red_pixels "$s/player-before-crop.png")" = "$(red_pixels "$s/player-after-crop.png")"

  # The wheel over a marker keeps that marker under the pointer.
  at=$(red_pixel_in "$s/player-dragged.png" 300x300+80+90)
  if [ -n "$at" ]; then
    set -- $at
    x=$1; y=$2
    pointer_to "$x" "$y"; sleep 0.3
    xdotool click 4; sleep 0.6
    shot "$id" "$s/player-wheel.png"
    check "the wheel zooms in with the marker at ($x,$y) still under the pointer" \
      test -n "$(red_pixel_in "$s/player-wheel.png" 5x5+$((x - 2))+$((y - 2)))"
    check "and it did zoom" \
      test "$(differing_pixels "$s/player-dragged.png" "$s/player-wheel.png" 460x460+6+10 30)" -gt 20000
  else
    check "a marker to point the wheel at" false
  fi
  check_escape

  # The next start, without a savegame named: the one followed, in the mode.
  if start_viewer; then
    check "the next start reopens the savegame followed" test -n "$(find_window ' - player\.b$')"
    shot "$id" "$s/player-again.png"
    check "its markers show" test "$(red_pixels "$s/player-again.png")" -gt 100
    check "in the player's mode" pixel_near "$s/player-again.png" 469 240 "${background[@]}" 6
    tap m; sleep 0.5
    check_escape
  else
    check "the viewer starts again in the player's mode" false
  fi
  export XDG_CONFIG_HOME=$config_before
}

# The route, on a viewer of its own: six packages around the pin at the
# map's centre, placed so that the route kept once the first of them is
# collected is not the one a new plan gives. With the pin at the centre the
# best route is 5 3 0 2 1 4; without 0 the kept one is 5 3 2 1 4, the best
# 3 5 4 1 2. MAKE writes a savegame with packages at given places, COLLECT
# collects the first packages of one.
route_places=(1200,600 -200,-1200 1000,-1200 200,600 -800,-1000 -400,400)
# Route-coloured pixels in a 7 x 7 square around the point halfway between
# two of the packages, on the start view of a 640 x 480 client.
route_leg() {
  local file=$1 a=${route_places[$2]} b=${route_places[$3]} x y
  x=$(awk -v a="${a%,*}" -v b="${b%,*}" 'BEGIN { printf "%d", 320 + (a + b) / 2 * 0.10934 - 3 }')
  y=$(awk -v a="${a#*,}" -v b="${b#*,}" 'BEGIN { printf "%d", 240 - (a + b) / 2 * 0.10934 - 3 }')
  colour_pixels "$file" "7x7+$x+$y" 217 64 242 40
}
route_has() {
  local file=$1 order=$2 i n legs=0 ok=0
  set -- $order
  while [ $# -ge 2 ]; do
    n=$(route_leg "$file" "$1" "$2")
    legs=$((legs + 1))
    [ "$n" -gt 0 ] && ok=$((ok + 1)) || e2e_log "  no line from $1 to $2"
    shift
  done
  [ "$ok" -eq "$legs" ]
}
route_lacks() {
  local n
  n=$(route_leg "$1" "$2" "$3")
  [ "$n" -eq 0 ] || e2e_log "  a line from $2 to $3 ($n pixels)"
  [ "$n" -eq 0 ]
}
check_route() {
  local make=$1 collect=$2 config_before=${XDG_CONFIG_HOME:-} save
  export XDG_CONFIG_HOME=$E2E_TMP/route-config
  save=$E2E_TMP/route.b
  if ! "$make" "$save" "${route_places[@]}" || ! start_viewer "$save"; then
    check "the viewer starts with the route's savegame" false
    export XDG_CONFIG_HOME=$config_before
    return
  fi
  pointer_to 320 240; sleep 0.3
  tap p; sleep 0.3
  shot "$id" "$s/route-off.png"
  check "no route before 'R'" route_lacks "$s/route-off.png" 5 3
  tap r; sleep 0.5
  shot "$id" "$s/route-on.png"
  check "'R' shows the route through the markers in order" \
    route_has "$s/route-on.png" "5 3 0 2 1 4"
  check "and no other line" route_lacks "$s/route-on.png" 5 4

  # The game saves with package 0 collected: the rest keep their order.
  "$collect" "$save" "$save.new" 1 && mv -f "$save.new" "$save"
  sleep 1.5
  shot "$id" "$s/route-kept.png"
  check "one collected, the rest keep their order" route_has "$s/route-kept.png" "5 3 2 1 4"
  check "rather than a new plan's" route_lacks "$s/route-kept.png" 5 4

  tap r; sleep 0.3; tap r; sleep 0.5
  shot "$id" "$s/route-anew.png"
  check "'R' off and on plans the route anew" route_has "$s/route-anew.png" "3 5 4 1 2"
  check "without the kept order's leg" route_lacks "$s/route-anew.png" 3 2
  check_escape
  export XDG_CONFIG_HOME=$config_before
}

# A savegame argument that cannot be opened: the reader's box, and the
# viewer keeps running.
check_missing_argument() {
  local box
  if ! start_viewer "$E2E_TMP/no such slot.b"; then
    check "the viewer starts with a missing savegame argument" false
    return
  fi
  box=$(wait_window '^3D View$' 15)
  check "a missing savegame argument gives the 3D View box" test -n "$box"
  if [ -n "$box" ]; then
    activate "$box"
    xdotool key Return
    check "the box closes with Enter" wait_no_window '^3D View$' 10
  fi
  sleep 0.5
  check "the viewer keeps running" kill -0 "$viewer"
  check_escape
}

# Pictures of the world for the user's own map, made here with ImageMagick.
# The map square spans about x 96..544 and y 16..464 of the window at the
# start zoom, so its four quarters show around these points.
quarter_points=("200 120" "440 120" "200 360" "440 360")

# A picture of W x H pixels: grey, with the four quarters of the world in
# the rectangle from X0,Y0 to X1,Y1 (the last pixel included) in colours
# C1..C4 (top left, top right, bottom left, bottom right).
world_picture() {
  local out=$1 w=$2 h=$3 x0=$4 y0=$5 x1=$6 y1=$7 c1=$8 c2=$9 c3=${10} c4=${11}
  local xm=$(( (x0 + x1 + 1) / 2 )) ym=$(( (y0 + y1 + 1) / 2 ))
  convert -size "${w}x${h}" xc:'rgb(128,128,128)' \
    -fill "rgb($c1)" -draw "rectangle $x0,$y0 $((xm - 1)),$((ym - 1))" \
    -fill "rgb($c2)" -draw "rectangle $xm,$y0 $x1,$((ym - 1))" \
    -fill "rgb($c3)" -draw "rectangle $x0,$ym $((xm - 1)),$y1" \
    -fill "rgb($c4)" -draw "rectangle $xm,$ym $x1,$y1" "$out"
}

# True when the window's picture FILE shows the colours C1..C4 (each "R,G,B")
# in the map's four quarters.
shows_quarters() {
  local file=$1 i=0 p c
  shift
  for c in "$@"; do
    p=${quarter_points[$i]}
    # shellcheck disable=SC2086
    pixel_near "$file" $p ${c//,/ } 10 || return 1
    i=$((i + 1))
  done
}

# The user's own map: imported with the tool (not square, a margin, two
# --ref points) and shown by a viewer started where no map of its own lies;
# a picture dropped onto the running viewer becomes the map at once and is
# still the map at the next start; a broken picture dropped gives one box
# and leaves the map as it was. The sourcing script defines
#   import_own_map PICTURE REF REF   runs hm-package-tool map --ref REF
#                                    --ref REF PICTURE as the user would;
#   reset_own_map                    runs hm-package-tool map --reset;
#   start_viewer_elsewhere           starts the viewer in a folder without
#                                    pictures, setting `viewer` and `id`;
# and sets E2E_DROP as for check_following (without it, the drops are not
# checked).
check_own_map() {
  local tool_colours=("220,40,40" "40,190,40" "40,40,220" "230,220,40")
  local drop_colours=("40,200,200" "200,40,200" "250,150,60" "20,20,110")
  local picture=$E2E_TMP/own-world.png dropped=$E2E_TMP/dropped-world.png
  local broken=$E2E_TMP/broken-world.png box boxes
  # 500 x 300 pixels, the world from 50,50 to 449,249.
  world_picture "$picture" 500 300 50 50 449 249 "${tool_colours[@]}"
  check "hm-package-tool map makes a picture with --ref the user's map" \
    import_own_map "$picture" "50,50=-2048,2048" "450,250=2048,-2048"
  if ! start_viewer_elsewhere; then
    check "the viewer starts with the user's own map" false
    return
  fi
  sleep 1
  shot "$id" "$s/own-map.png"
  check "the viewer shows the imported map" shows_quarters "$s/own-map.png" "${tool_colours[@]}"
  check "no box comes with the user's own map" test -z "$(find_window '^(Error|3D View)$')"

  if [ -n "${E2E_DROP:-}" ]; then
    world_picture "$dropped" 256 256 0 0 255 255 "${drop_colours[@]}"
    check "the window takes a dropped picture" "$E2E_DROP" "$id" "$dropped"
    sleep 3
    shot "$id" "$s/dropped-map.png"
    check "a dropped picture is the map at once" shows_quarters "$s/dropped-map.png" "${drop_colours[@]}"
    check "a dropped picture shows no box" test -z "$(find_window '^(Error|3D View)$')"

    head -c "$(( $(stat -c %s "$dropped") / 2 ))" "$dropped" >"$broken"
    check "the window takes a broken picture" "$E2E_DROP" "$id" "$broken"
    box=$(wait_window '^Error$' 15)
    check "a broken picture dropped gives a box" test -n "$box"
    if [ -n "$box" ]; then
      activate "$box"
      xdotool key Return
      check "the box closes with Enter" wait_no_window '^Error$' 10
    fi
    sleep 1
    boxes=$(find_window '^(Error|3D View)$')
    check "a broken picture gives only the one box" test -z "$boxes"
    shot "$id" "$s/after-broken.png"
    check "the map stays as it was after a broken picture" \
      shows_quarters "$s/after-broken.png" "${drop_colours[@]}"
  fi
  check_escape

  if [ -n "${E2E_DROP:-}" ]; then
    if start_viewer_elsewhere; then
      sleep 1
      shot "$id" "$s/dropped-next-start.png"
      check "the dropped picture is the map at the next start" \
        shows_quarters "$s/dropped-next-start.png" "${drop_colours[@]}"
      check_escape
    else
      check "the viewer starts again after the drop" false
    fi
  fi
  check "hm-package-tool map --reset removes the user's map" reset_own_map
}
