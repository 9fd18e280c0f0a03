# The end-to-end checks of the viewer that hold on every platform, shared by
# the Linux scripts (X11 and Wayland) and the Windows one under Wine. Sourced
# after e2e_lib.sh, whose window helpers (find_window, activate, pointer_to,
# shot, client_size) a script may replace where windows are not X windows.
#
# The sourcing script sets `id` (the viewer's window) and `viewer` (its
# process), and defines:
#   enter_path PATH DIALOG   types PATH into the open dialog DIALOG, which
#                     has the focus, and succeeds once the dialog has closed;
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

# Every check waits for what it checks, through wait_for, hold_until and
# markers_until (e2e_lib.sh): it ends as soon as the viewer shows it, or
# fails after E2E_WAIT seconds. A fixed sleep is only where a check shows
# that something does NOT happen, and says so.

# --- What a picture of the viewer shows: FILE first, for `shows` ------------

# True when the number of pure red marker pixels compares with N as OP says
# (test's -eq, -gt ...).
red_count() {
  local file=$1 op=$2 want=$3 n
  n=$(red_pixels "$file")
  test "$n" "$op" "$want" && return 0
  e2e_log "  $n red pixels in $(basename "$file"), expected $op $want"
  return 1
}

# The same for pixels near one colour in a region: FILE REGION R G B TOL OP N.
colour_count() {
  local file=$1 region=$2 r=$3 g=$4 b=$5 tol=$6 op=$7 want=$8 n
  n=$(colour_pixels "$file" "$region" "$r" "$g" "$b" "$tol")
  test "$n" "$op" "$want" && return 0
  e2e_log "  $n pixels near $r $g $b in $region of $(basename "$file"), expected $op $want"
  return 1
}

# White text in a region of the panel: FILE REGION OP N.
lit_count() {
  colour_count "$1" "$2" 255 255 255 10 "$3" "$4"
}

# Pixels that differ from REF in REGION by more than STEPS: FILE REF REGION
# STEPS OP N.
differs() {
  local file=$1 ref=$2 region=$3 steps=$4 op=$5 want=$6 n
  n=$(differing_pixels "$ref" "$file" "$region" "$steps")
  test "$n" "$op" "$want" && return 0
  e2e_log "  $n pixels of $(basename "$file") differ from $(basename "$ref") in $region, expected $op $want"
  return 1
}

# The start view's left edge of the map: inside at x 100, outside at 90.
start_view_edge() {
  pixel_far "$1" 100 240 "${background[@]}" && pixel_near "$1" 90 240 "${background[@]}"
}

# The panel's count of packages just collected is not shown, and with it
# no ghost of a collected package: they go together, after five seconds.
no_pickup_shown() {
  lit_count "$1" "$collected_rows" -eq 0
}

# --- Waiting for the viewer ---------------------------------------------------

# The viewer's first frame: the side panel drawn at the right, or a box
# that came before it. The sourcing script's start_viewer waits for it.
wait_first_frame() {
  wait_for "$E2E_WAIT" first_frame_or_box
}
first_frame_or_box() {
  window_named '^(3D View|Error)$' ||
    shows "$s/first-frame.png" pixel_near 630 472 "${panel[@]}"
}

# Takes pictures of the viewer into FILE until its red marker pixels compare
# with WANT as OP says, or E2E_WAIT seconds have passed; prints the count of
# the last picture.
markers_until() {
  local op=$1 want=$2 file=$3 deadline=$((SECONDS + E2E_WAIT)) n=0
  while :; do
    if shot "$id" "$file" 2>/dev/null; then
      n=$(red_pixels "$file")
      test "$n" "$op" "$want" && break
    fi
    [ $SECONDS -lt $deadline ] || break
    sleep 0.1
  done
  echo "$n"
}

# The red marker pixels once the picture holds still: the same count above
# MORE on two pictures in a row (a picture taken while a frame was still
# coming counts fewer), or the last count after E2E_WAIT seconds. FILE.
markers_steady() {
  local more=$1 file=$2 deadline=$((SECONDS + E2E_WAIT)) n=0 last=-1
  while :; do
    if shot "$id" "$file" 2>/dev/null; then
      n=$(red_pixels "$file")
      [ "$n" -gt "$more" ] && [ "$n" -eq "$last" ] && break
      last=$n
    fi
    [ $SECONDS -lt $deadline ] || break
    sleep 0.2
  done
  echo "$n"
}

# The red marker pixels once the ghosts of packages just collected are gone
# (the last picture is FILE).
markers_settled() {
  local file=$1
  wait_for "$E2E_WAIT" shows "$file" no_pickup_shown >&2
  red_pixels "$file"
}

# What shows for a few seconds only (the count of packages just collected)
# is filmed: pictures taken one after the other in the background from
# before the change on, PREFIX-0.ppm, PREFIX-1.ppm ..., so that it is caught
# however long each look at a picture takes on a loaded machine.
start_filming() {
  local prefix=$1
  rm -f "$s/stop-filming"
  (
    i=0
    while [ ! -e "$s/stop-filming" ]; do
      shot "$id" "$prefix.next.ppm" 2>/dev/null && mv "$prefix.next.ppm" "$prefix-$i.ppm" &&
        i=$((i + 1))
      # About 20 pictures a second: a grab takes a few milliseconds, and
      # a film that grabbed without pause would take a whole core from
      # the viewer it films.
      sleep 0.05
    done
  ) &
  filming=$!
}
stop_filming() {
  touch "$s/stop-filming"
  wait "$filming"
}

# The first picture of the film PREFIX from number FROM on that PREDICATE
# holds for (called as PREDICATE FILE ARGS..., as with `shows`); waits for pictures to come at most E2E_WAIT
# seconds. Prints its name.
film_frame() {
  local prefix=$1 i=$2 deadline=$((SECONDS + E2E_WAIT))
  shift 2
  while [ $SECONDS -lt $deadline ]; do
    if [ -e "$prefix-$i.ppm" ]; then
      "$1" "$prefix-$i.ppm" "${@:2}" 2>/dev/null && { echo "$prefix-$i.ppm"; return 0; }
      i=$((i + 1))
    else
      sleep 0.1
    fi
  done
  return 1
}
frame_number() { local n=${1##*-}; echo "${n%.ppm}"; }

# Opens a savegame through the dialog: 'O', the path, Enter.
open_savegame() {
  local path=$1 dialog
  activate "$id"
  xdotool keydown o
  dialog=$(wait_window '^Open a File$')
  xdotool keyup o
  [ -n "$dialog" ] || {
    e2e_log "the open dialog did not appear; focus on: $(xdotool getwindowfocus getwindowname 2>&1)"
    return 1
  }
  activate "$dialog"
  enter_path "$path" "$dialog"
}

# Closes the box BOX, named PATTERN, with Enter, and waits for it to go and
# for the viewer to be done with it. On Linux the viewer waits for its box
# on a thread of its own ("message box"): the box's window goes before that
# thread ends, and a key pressed in between is dropped like any key made
# while a box is up.
close_box() {
  activate "$1"
  xdotool key Return
  wait_no_window "$2" && wait_for "$E2E_WAIT" box_thread_gone
}

box_thread_gone() {
  ! grep -qx 'message box' /proc/"${viewer:-0}"/task/*/comm 2>/dev/null
}

# The window's size, the panel, the map's edge and the help box.
check_first_screen() {
  check "the client area is 640 x 480" test "$(client_size "$id")" = "640 480"
  shot "$id" "$s/start.png"
  check "the background shows left of the map" pixel_near "$s/start.png" 20 240 "${background[@]}"
  check "the side panel shows at the right" pixel_near "$s/start.png" 630 472 "${panel[@]}"
  check "no markers before a savegame is opened" red_count "$s/start.png" -eq 0
  # The map square spans about x 96..544 at the start zoom; probe just
  # inside and just outside its left edge.
  check "the map starts inside its edge" pixel_far "$s/start.png" 100 240 "${background[@]}"
  check "the map ends at its edge" pixel_near "$s/start.png" 90 240 "${background[@]}"

  check "'H' shows the help box" \
    hold_until h shows "$s/help.png" pixel_near 50 440 "${helpbox[@]}"
  check "'H' again hides it" \
    hold_until h shows "$s/nohelp.png" pixel_near 50 440 "${background[@]}"
}

# Opening the demo savegame, one that cannot be read, and one with no
# packages left: DEMO EMPTY. Leaves the demo savegame's picture in
# $s/demo.png.
check_savegames() {
  local demo=$1 empty=$2 markers n box
  check "the dialog opens the demo savegame" open_savegame "$demo"
  markers=$(markers_steady 200 "$s/demo.png")
  check "red markers appear ($markers pixels)" test "$markers" -gt 200
  check "the count changes from 0" differs "$s/demo.png" "$s/start.png" "$count_region" 0 -gt 10

  check "the dialog takes a file that cannot be read" open_unreadable
  box=$(wait_window '^3D View$')
  check "a file that cannot be read gives the 3D View box" test -n "$box"
  if [ -n "$box" ]; then
    check "the box closes with Enter" close_box "$box" '^3D View$'
  fi
  n=$(markers_until -eq "$markers" "$s/kept.png")
  check "the markers of the demo savegame stay ($n pixels)" test "$n" -eq "$markers"

  check "the dialog opens a savegame with no packages" open_savegame "$empty"
  # The count first: until the viewer has drawn again where the dialog was,
  # that part of the window holds no markers either.
  check "the count reads 0 again" \
    wait_for "$E2E_WAIT" shows "$s/empty.png" differs "$s/start.png" "$count_region" 0 -eq 0
  n=$(red_pixels "$s/empty.png")
  check "no markers are left ($n pixels)" test "$n" -eq 0
}

# Keypad plus, the wheel both ways, a held cursor key and a drag, with the
# demo savegame DEMO open again.
check_view_moves() {
  local n x
  check "the demo savegame opens again" open_savegame "$1"
  n=$(markers_until -gt 200 "$s/reopened.png")
  check "its markers show ($n pixels)" test "$n" -gt 200
  activate "$id"

  # Keypad plus brings the map closer: it grows past its old left edge.
  check "keypad plus brings the map closer" \
    hold_until KP_Add shows "$s/zoomed.png" pixel_far 90 240 "${background[@]}"

  # Wheel towards the user zooms in further, away from the user zooms out.
  # The viewer zooms as each notch arrives, whenever its pass comes.
  pointer_to 320 240
  xdotool click 5 click 5
  check "the wheel zooms in" \
    wait_for "$E2E_WAIT" shows "$s/wheel-in.png" pixel_far 80 240 "${background[@]}"
  xdotool click --repeat 6 --delay 0 4
  check "the wheel zooms out" \
    wait_for "$E2E_WAIT" shows "$s/wheel-out.png" pixel_near 90 240 "${background[@]}"

  # Hold cursor left: the map moves right, its left edge leaves x 100.
  check "cursor left moves the map to the right" \
    hold_until Left shows "$s/left.png" pixel_near 100 240 "${background[@]}"

  # Drag to the right by 100 pixels: the map moves the other way, to the
  # left, and its left part comes back under x 100. The viewer moves the
  # map on its passes while the button is down, so it is held until then.
  pointer_to 220 240
  press_button
  for x in 240 260 280 300 320; do pointer_to "$x" 240; done
  # The first picture that differs may catch the map on its way: the
  # check waits for where the drag takes it.
  check "a mouse drag moves the map to the left" \
    wait_for "$E2E_WAIT" shows "$s/drag.png" pixel_far 100 240 "${background[@]}"
  release_button
  check "the drag moved the map" differs "$s/drag.png" "$s/left.png" 440x440+20+20 0 -gt 1000
}

# Waits for the viewer to end and sets status to its exit status, or to 124
# when it stays. (Not in a command substitution: only this shell can wait.)
wait_viewer() {
  local deadline=$((SECONDS + E2E_WAIT))
  status=124
  while [ $SECONDS -lt $deadline ]; do
    if ! kill -0 "$viewer" 2>/dev/null; then wait "$viewer"; status=$?; viewer=; return; fi
    sleep 0.1
  done
}

# ESC, held until the viewer has gone, ends it with status 1.
check_escape() {
  activate "$id"
  xdotool keydown Escape
  wait_viewer
  xdotool keyup Escape
  check "ESC ends the viewer with status 1 (got $status)" test "$status" -eq 1
}

no_box() { [ -z "$(find_window '^3D View$')" ]; }
window_named() { [ -n "$(find_window "$1")" ]; }

# The savegame named on the command line, and following it while a script
# writes it as the game would: DEMO and MANY are savegames with different
# packages. The sourcing script defines
#   start_viewer [PATH]  starts the viewer, with PATH as its argument when
#                        given (in the form the platform's shell passes it),
#                        and sets `viewer` and `id`;
# and may set E2E_DROP to the drag source that drops files onto a window
# (hm-xdnd-drop WINDOW FILE).
#
# A savegame that replaces another with fewer packages shows the ones it no
# longer has as ghosts for five seconds, over the markers: an exact count is
# taken once they have gone (markers_settled).
check_following() {
  local demo=$1 many=$2 folder="$E2E_TMP/My Saves" save demo_count many_count n
  mkdir -p "$folder"
  save="$folder/slot 1.b"
  cp "$demo" "$save"
  if ! start_viewer "$save"; then
    check "the viewer starts with a savegame argument" false
    return
  fi
  n=$(markers_until -gt 200 "$s/follow-start.png")
  check "a savegame argument shows its markers ($n pixels)" test "$n" -gt 200
  demo_count=$n
  check "the title names the savegame" test -n "$(find_window ' - slot 1\.b$')"

  cat "$many" >"$save"
  n=$(markers_until -gt "$demo_count" "$s/follow-rewritten.png")
  check "a savegame rewritten in place is shown ($n pixels)" test "$n" -gt "$demo_count"
  many_count=$(markers_settled "$s/many.png")

  cp "$demo" "$folder/slot 1.b.new"
  mv -f "$folder/slot 1.b.new" "$save"
  n=$(markers_until -lt "$many_count" "$s/follow-renamed.png")
  check "a savegame renamed over the old one is shown ($n pixels)" test "$n" -lt "$many_count"
  n=$(markers_settled "$s/follow-renamed-settled.png")
  check "its markers are all there once the ghosts have faded ($n pixels)" \
    test "$n" -eq "$demo_count"

  # A half-written savegame must change nothing: no box and the same
  # markers, after a few of the follower's checks (four a second).
  head -c 3000 "$many" >"$save"
  sleep 1.5
  check "a half-written savegame shows no box" no_box
  check "a half-written savegame keeps the markers" \
    shows "$s/half.png" red_count -eq "$demo_count"
  cat "$many" >"$save"
  n=$(markers_until -gt "$demo_count" "$s/follow-completed.png")
  check "the completed savegame is shown ($n pixels)" test "$n" -gt "$demo_count"
  n=$(markers_settled "$s/follow-completed-settled.png")
  check "all its markers are there once the ghosts have faded ($n pixels)" \
    test "$n" -eq "$many_count"

  # Nor must a deleted one, likewise.
  rm -f "$save"
  sleep 1.5
  check "a deleted savegame shows no box" no_box
  check "a deleted savegame keeps the markers" \
    shows "$s/deleted.png" red_count -eq "$many_count"
  cp "$demo" "$save"
  n=$(markers_until -lt "$many_count" "$s/follow-again.png")
  n=$(markers_settled "$s/follow-again-settled.png")
  check "the savegame written again is shown ($n pixels)" test "$n" -eq "$demo_count"

  # A real drag and drop through the window system (XDND), from a drag
  # source of the tests' own ($E2E_DROP); the dropped savegame is then the
  # one followed.
  if [ -n "${E2E_DROP:-}" ]; then
    cp "$many" "$E2E_TMP/dropped.b"
    check "the window takes a dropped savegame" "$E2E_DROP" "$id" "$E2E_TMP/dropped.b"
    n=$(markers_until -gt "$demo_count" "$s/follow-dropped.png")
    n=$(markers_settled "$s/follow-dropped-settled.png")
    check "the dropped savegame's markers show ($n pixels)" test "$n" -eq "$many_count"
    check "the title names the dropped savegame" wait_for "$E2E_WAIT" window_named ' - dropped\.b$'
    cp "$demo" "$E2E_TMP/dropped.b.new"
    mv -f "$E2E_TMP/dropped.b.new" "$E2E_TMP/dropped.b"
    n=$(markers_until -lt "$many_count" "$s/follow-dropped-renamed.png")
    n=$(markers_settled "$s/follow-dropped-renamed-settled.png")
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
  # The viewer must not fall over when it answers: given a moment to.
  sleep 1.5
  check "the viewer lives on after answering a drag source that went away" kill -0 "$viewer"
  activate "$id"
  check "the viewer still answers keys after a late drop" \
    hold_until h shows "$s/late-help.png" pixel_near 50 440 "${helpbox[@]}"
  check "and hides the help again" \
    hold_until h shows "$s/late-nohelp.png" pixel_near 50 440 "${background[@]}"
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
pin_box=40x40+180+130          # around the pin put at 200,150
above_is() { test "$(above_state)" = "$1"; }
check_layer_and_pin() {
  local demo=$1 collect=$2 save n pickup later config_before=${XDG_CONFIG_HOME:-}
  export XDG_CONFIG_HOME=$E2E_TMP/layer-config
  save=$E2E_TMP/layer.b
  cp "$demo" "$save"
  if ! start_viewer "$save"; then
    check "the viewer starts for the added keys" false
    export XDG_CONFIG_HOME=$config_before
    return
  fi
  check "no extra panel lines with the information layer off" \
    shows "$s/layer-off.png" lit_count "$extra_rows" -eq 0
  check "'I' shows the nearest list in the panel" \
    hold_until i shows "$s/layer-on.png" lit_count "$extra_rows" -gt 200

  # A pin where the pointer is, away from the markers' colours.
  pointer_to 200 150
  check "'P' puts the pin under the pointer" \
    hold_until p shows "$s/layer-pin.png" colour_count "$pin_box" 0 217 255 40 -gt 20
  check "'P' on the pin takes it away" \
    hold_until p shows "$s/layer-nopin.png" colour_count "$pin_box" 0 217 255 40 -eq 0
  check "'P' puts it back" \
    hold_until p shows "$s/layer-pin-again.png" colour_count "$pin_box" 0 217 255 40 -gt 20

  # Home after zooming in: the map's edge is back where the start view has it.
  check "keypad plus zooms in before Home" \
    hold_until KP_Add shows "$s/layer-zoomed.png" pixel_far 90 240 "${background[@]}"
  check "Home returns to the start view" hold_until Home shows "$s/layer-home.png" start_view_edge

  if [ -n "$(type -t above_state)" ]; then
    check "'T' keeps the window above the others" hold_until t above_is above
    check "'T' again lets it go" hold_until t above_is normal
  fi

  # The game saves with two packages collected: ghosts and "2 collected",
  # then, five seconds on, neither.
  start_filming "$s/pickup"
  "$collect" "$save" "$save.new" 2 && mv -f "$save.new" "$save"
  pickup=$(film_frame "$s/pickup" 0 lit_count "$collected_rows" -gt 40)
  check "the panel says that packages were collected" test -n "$pickup"
  later=
  [ -n "$pickup" ] && later=$(film_frame "$s/pickup" "$(frame_number "$pickup")" no_pickup_shown)
  stop_filming
  check "the count of the collected is gone after its time" test -n "$later"
  n=0
  [ -n "$later" ] && n=$(differing_pixels "$pickup" "$later" 472x480+0+0 20)
  check "the collected packages showed as ghosts ($n pixels)" test "$n" -gt 10
  [ -n "$later" ] && convert "$later" "$s/layer-later.png"
  # Nothing may fade on after that: a picture a moment later is the same.
  sleep 1
  check "nothing is left fading after their time" \
    shows "$s/layer-still.png" differs "$s/layer-later.png" 472x480+0+0 0 -eq 0
  check_escape

  # Kept for the next start: the layer on, the pin where it was put.
  if start_viewer "$save"; then
    check "the information layer is on again at the next start" \
      wait_for "$E2E_WAIT" shows "$s/layer-again.png" lit_count "$extra_rows" -gt 200
    check "the pin is there again at the next start" \
      colour_count "$s/layer-again.png" "$pin_box" 0 217 255 40 -gt 20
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
  pixels first "$1" "$2" 255 0 0 2>/dev/null
}
# What was at 100,140 (200 x 200) in $s/player-closer.png is at 200,140 in FILE.
moved_100_right() {
  local n
  pixels crop "$1" 200x200+200+140 "$s/player-after-crop.png"
  n=$(differing_pixels "$s/player-before-crop.png" "$s/player-after-crop.png" 200x200+0+0 40)
  [ "$n" -lt 2000 ] && return 0
  e2e_log "  $n pixels differ from the map 100 pixels to the left before the drag"
  return 1
}
# A pure red pixel within two pixels of X,Y in FILE.
red_near() {
  [ -n "$(red_pixel_in "$1" "5x5+$(($2 - 2))+$(($3 - 2))")" ] && return 0
  e2e_log "  no marker at ($2,$3) in $(basename "$1")"
  return 1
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
  n=$(markers_until -gt 200 "$s/player-classic.png")
  check "its markers show ($n pixels)" test "$n" -gt 200
  # The map lies left of the panel: a column just left of it is the
  # background, as the area's margin has it.
  check "'M' fits the map left of the panel" \
    hold_until m shows "$s/player-whole.png" pixel_near 469 240 "${background[@]}" 6

  # Each '=' zooms in by a quarter step.
  check "the main row's '=' zooms in" \
    hold_until equal shows "$s/player-closer-1.png" \
      differs "$s/player-whole.png" 460x460+6+10 30 -gt 0
  check "and again" \
    hold_until equal shows "$s/player-closer.png" \
      differs "$s/player-closer-1.png" 460x460+6+10 30 -gt 0
  check "two of them zoom in by half a step" \
    differs "$s/player-closer.png" "$s/player-whole.png" 460x460+6+10 30 -gt 20000

  # A drag of 100 pixels to the right: what was under the pointer's start
  # is 100 pixels to the right. The button is held until the map has
  # followed it.
  pixels crop "$s/player-closer.png" 200x200+100+140 "$s/player-before-crop.png"
  pointer_to 120 240
  press_button
  for x in 140 160 180 200 220; do pointer_to "$x" 240; done
  check "a drag of 100 pixels moves the map 100 pixels with it" \
    wait_for "$E2E_WAIT" shows "$s/player-dragged.png" moved_100_right
  release_button
  check "its markers moved with it" test "$(red_pixels "$s/player-before-crop.png")" -gt 0 -a \
    "$(red_pixels "$s/player-before-crop.png")" = "$(red_pixels "$s/player-after-crop.png")"

  # The wheel over a marker keeps that marker under the pointer.
  at=$(red_pixel_in "$s/player-dragged.png" 300x300+80+90)
  if [ -n "$at" ]; then
    set -- $at
    x=$1; y=$2
    pointer_to "$x" "$y"
    xdotool click 4
    check "the wheel zooms in" \
      wait_for "$E2E_WAIT" shows "$s/player-wheel.png" \
        differs "$s/player-dragged.png" 460x460+6+10 30 -gt 20000
    check "with the marker at ($x,$y) still under the pointer" red_near "$s/player-wheel.png" "$x" "$y"
  else
    check "a marker to point the wheel at" false
  fi
  check_escape

  # The next start, without a savegame named: the one followed, in the mode,
  # with the view where it was left, and the pointer where it is.
  local pointer_before pointer_after
  xdotool mousemove 50 50
  pointer_before=$(xdotool getmouselocation --shell | grep -E '^(X|Y)=' | tr '\n' ' ')
  if start_viewer; then
    check "the next start reopens the savegame followed" \
      wait_for "$E2E_WAIT" window_named ' - player\.b$'
    pointer_after=$(xdotool getmouselocation --shell | grep -E '^(X|Y)=' | tr '\n' ' ')
    check "the player's mode does not move the pointer at its start ($pointer_before/$pointer_after)" \
      test "$pointer_before" = "$pointer_after"
    check "the view is where it was left" \
      wait_for "$E2E_WAIT" shows "$s/player-again-view.png" \
        differs "$s/player-wheel.png" 440x440+16+20 40 -lt 4000
    check "Home shows the whole map again, in the player's mode" \
      hold_until Home shows "$s/player-again.png" pixel_near 469 240 "${background[@]}" 6
    n=$(markers_until -gt 100 "$s/player-again.png")
    check "its markers show ($n pixels)" test "$n" -gt 100
    check "'M' goes back to the classic view" \
      hold_until m shows "$s/player-classic-again.png" pixel_far 469 240 "${background[@]}"
    check_escape
  else
    check "the viewer starts again in the player's mode" false
  fi
  export XDG_CONFIG_HOME=$config_before
}

# The player's mode's window where it was put: its size and place kept at
# its end and given back at the next start.
window_size_is() { [ "$(client_size "$id")" = "$1 $2" ]; }
window_place() { xdotool getwindowgeometry --shell "$id" | grep -E '^(X|Y)=' | tr '\n' ' '; }
window_place_is() { [ "$(window_place)" = "$1" ]; }
check_window_kept() {
  local demo=$1 config_before=${XDG_CONFIG_HOME:-} place
  export XDG_CONFIG_HOME=$E2E_TMP/place-config
  mkdir -p "$XDG_CONFIG_HOME/hm-package-viewer"
  printf 'playerMode=1\n' >"$XDG_CONFIG_HOME/hm-package-viewer/settings.txt"
  if ! start_viewer "$demo"; then
    check "the viewer starts for its window's place" false
    export XDG_CONFIG_HOME=$config_before
    return
  fi
  xdotool windowsize "$id" 720 540 windowmove "$id" 60 50
  check "the player's window takes a new size" wait_for "$E2E_WAIT" window_size_is 720 540
  place=$(window_place)
  check_escape
  if start_viewer "$demo"; then
    check "the window keeps its size at the next start" wait_for "$E2E_WAIT" window_size_is 720 540
    check "and its place ($place)" wait_for "$E2E_WAIT" window_place_is "$place"
    check_escape
  else
    check "the viewer starts again where it was put" false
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
# The route's colour at a point a fraction F of the way from place A to place
# B: FILE A B F.
route_at() {
  local file=$1 a=${route_places[$2]} b=${route_places[$3]} f=$4 x y
  x=$(awk -v a="${a%,*}" -v b="${b%,*}" -v f="$f" 'BEGIN { printf "%d", 320 + (a + (b - a) * f) * 0.10934 - 3 }')
  y=$(awk -v a="${a#*,}" -v b="${b#*,}" -v f="$f" 'BEGIN { printf "%d", 240 - (a + (b - a) * f) * 0.10934 - 3 }')
  colour_pixels "$file" "7x7+$x+$y" 217 64 242 40
}
# The line of a leg: its colour at some of four points along it (a chevron
# that shows the way may lie over any one of them). Prints how many show it.
route_leg() {
  local f shown=0
  for f in 0.3 0.4 0.6 0.7; do
    [ "$(route_at "$1" "$2" "$3" "$f")" -gt 0 ] && shown=$((shown + 1))
  done
  echo "$shown"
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
  [ "$n" -eq 0 ] || e2e_log "  a line from $2 to $3 (at $n points)"
  [ "$n" -eq 0 ]
}
check_route() {
  local make=$1 collect=$2 config_before=${XDG_CONFIG_HOME:-} save n
  export XDG_CONFIG_HOME=$E2E_TMP/route-config
  save=$E2E_TMP/route.b
  if ! "$make" "$save" "${route_places[@]}" || ! start_viewer "$save"; then
    check "the viewer starts with the route's savegame" false
    export XDG_CONFIG_HOME=$config_before
    return
  fi
  n=$(markers_until -gt 0 "$s/route-markers.png")
  check "the route's packages show ($n pixels)" test "$n" -gt 0
  pointer_to 320 240
  check "'P' puts the pin at the map's centre" \
    hold_until p shows "$s/route-off.png" colour_count 40x40+300+220 0 217 255 40 -gt 20
  check "no route before 'R'" route_lacks "$s/route-off.png" 5 3
  check "'R' shows the route through the markers in order" \
    hold_until r shows "$s/route-on.png" route_has "5 3 0 2 1 4"
  check "and no other line" route_lacks "$s/route-on.png" 5 4

  # 'N' takes the view to the route's next stop, '1' (with the information
  # layer) to the nearest package: a marker comes to the middle, where the
  # pin was. Home takes the view back.
  check "'N' takes the view to the route's next stop" \
    hold_until n shows "$s/route-next-stop.png" red_near 320 240
  check "Home takes it back to the pin" \
    hold_until Home shows "$s/route-home.png" colour_count 40x40+300+220 0 217 255 40 -gt 20
  check "'I' shows the information layer" \
    hold_until i shows "$s/route-info.png" differs "$s/route-home.png" 150x200+480+260 30 -gt 50
  check "'1' takes the view to the nearest package" \
    hold_until 1 shows "$s/route-nearest.png" red_near 320 240
  check "Home takes it back again" \
    hold_until Home shows "$s/route-home-again.png" colour_count 40x40+300+220 0 217 255 40 -gt 20
  check "'I' hides the information layer" \
    hold_until i shows "$s/route-info-off.png" differs "$s/route-home-again.png" 150x200+480+260 30 -gt 50

  # The game saves with package 0 collected: the rest keep their order.
  "$collect" "$save" "$save.new" 1 && mv -f "$save.new" "$save"
  check "one collected, the rest keep their order" \
    wait_for "$E2E_WAIT" shows "$s/route-kept.png" route_has "5 3 2 1 4"
  check "rather than a new plan's" route_lacks "$s/route-kept.png" 5 4

  check "'R' hides the route" hold_until r shows "$s/route-hidden.png" route_lacks 5 3
  check "'R' off and on plans the route anew" \
    hold_until r shows "$s/route-anew.png" route_has "3 5 4 1 2"
  check "without the kept order's leg" route_lacks "$s/route-anew.png" 3 2
  check_escape
  export XDG_CONFIG_HOME=$config_before
}

# A damaged savegame chosen in the dialog while another is open in the
# player's mode changes nothing: the reader's box, and after it the title,
# the remembered savegame, the markers and the savegame followed are still
# the first one's. DEMO DAMAGED COLLECT (COLLECT as for check_route).
# The player's help box: its second line ("drag   move the map") in white
# over the map, or none of it.
player_help_is() {
  # From its second word on: the grid's labels stand along the map's left.
  if [ "$2" = shown ]; then lit_count "$1" 280x16+124+104 -gt 40; else lit_count "$1" 280x16+124+104 -eq 0; fi
}
check_failed_open() {
  local demo=$1 damaged=$2 collect=$3 config_before=${XDG_CONFIG_HOME:-} save settings remembered n box
  export XDG_CONFIG_HOME=$E2E_TMP/failed-open-config
  settings=$XDG_CONFIG_HOME/hm-package-viewer/settings.txt
  save=$E2E_TMP/first.b
  cp "$demo" "$save"
  if ! start_viewer "$save"; then
    check "the viewer starts with the first savegame" false
    export XDG_CONFIG_HOME=$config_before
    return
  fi
  check "'M' switches to the player's mode" \
    hold_until m shows "$s/failed-open-player.png" pixel_near 469 240 "${background[@]}" 6
  check "the player's mode remembers the savegame shown" \
    wait_for "$E2E_WAIT" grep -q '^lastSavegame=.*first\.b' "$settings"
  remembered=$(grep '^lastSavegame=' "$settings")
  n=$(markers_until -gt 100 "$s/failed-open-before.png")
  check "its markers show ($n pixels)" test "$n" -gt 100

  check "the dialog takes the damaged savegame" open_savegame "$damaged"
  box=$(wait_window '^3D View$')
  check "a damaged savegame gives the 3D View box" test -n "$box"
  if [ -n "$box" ]; then
    check "the box closes with Enter" close_box "$box" '^3D View$'
  fi
  # Whatever the failed open would change comes with the box or right after
  # it: once the viewer has answered a key after the box, it has had its
  # chance to.
  activate "$id"
  check "the viewer answers after the box ('H' shows the help box)" \
    hold_until h shows "$s/failed-open-help.png" player_help_is shown
  check "the title still names the first savegame" window_named ' - first\.b$'
  check "settings.txt still remembers the first savegame" \
    test "$(grep '^lastSavegame=' "$settings")" = "$remembered"
  check "'H' again hides the help box" \
    hold_until h shows "$s/failed-open-after.png" player_help_is hidden
  check "the first savegame's markers stay" red_count "$s/failed-open-after.png" -eq "$n"
  # It is still the savegame followed: a new save of it is shown.
  "$collect" "$save" "$save.new" 1 && mv -f "$save.new" "$save"
  check "a new save of the first savegame is still followed" \
    wait_for "$E2E_WAIT" shows "$s/failed-open-followed.png" red_count -lt "$n"
  check_escape
  export XDG_CONFIG_HOME=$config_before
}

# The window answers while a long route is planned beside it: with 20,000
# packages in the player's mode, 'H' shows the help box after 'R' and
# before the route is ready, and the route comes when it is. The panel's
# row of the route's first stop ("1: ...") tells that it is ready (the
# route itself is drawn under the markers, which cover the map here).
# MAKE writes a savegame with packages at given places.
route_rows_are() {
  if [ "$2" = shown ]; then lit_count "$1" 156x14+482+422 -gt 20; else lit_count "$1" 156x14+482+422 -eq 0; fi
}
check_answers_while_planning() {
  local make=$1 config_before=${XDG_CONFIG_HOME:-} save n places
  export XDG_CONFIG_HOME=$E2E_TMP/big-route-config
  save=$E2E_TMP/big-route.b
  # Places spread over the whole map, the same in every run.
  places=($(awk 'BEGIN { srand(24); for (i = 0; i < 20000; i++)
                         printf "%d,%d\n", int(rand() * 4000) - 2000, int(rand() * 4000) - 2000 }'))
  if ! "$make" "$save" "${places[@]}" || ! start_viewer "$save"; then
    check "the viewer starts with 20,000 packages" false
    export XDG_CONFIG_HOME=$config_before
    return
  fi
  n=$(markers_until -gt 1000 "$s/big-route-markers.png")
  check "the 20,000 packages show ($n pixels)" test "$n" -gt 1000
  check "'M' switches to the player's mode" \
    hold_until m shows "$s/big-route-player.png" pixel_near 469 240 "${background[@]}" 6
  check "no route before 'R'" route_rows_are "$s/big-route-player.png" hidden
  # 'R' acts on a press however short; the plan starts beside the window.
  xdotool key r
  check "'H' shows the help box while the route is planned" \
    hold_until h shows "$s/big-route-help.png" player_help_is shown
  check "before the route is ready" route_rows_are "$s/big-route-help.png" hidden
  check "'H' again hides it" hold_until h shows "$s/big-route-nohelp.png" player_help_is hidden
  # The plan may take up to its processor-time limit (10 s), which a
  # sanitizer build reaches at this size and a loaded machine stretches
  # several times over: this wait is the longer one.
  check "the route is shown once it is planned" \
    wait_for $((E2E_WAIT * 3)) shows "$s/big-route.png" route_rows_are shown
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
  box=$(wait_window '^3D View$')
  check "a missing savegame argument gives the 3D View box" test -n "$box"
  if [ -n "$box" ]; then
    check "the box closes with Enter" close_box "$box" '^3D View$'
  fi
  # The viewer must not end once the box has gone: given a moment to.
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
  local broken=$E2E_TMP/broken-world.png box
  # 500 x 300 pixels, the world from 50,50 to 449,249.
  world_picture "$picture" 500 300 50 50 449 249 "${tool_colours[@]}"
  check "hm-package-tool map makes a picture with --ref the user's map" \
    import_own_map "$picture" "50,50=-2048,2048" "450,250=2048,-2048"
  if ! start_viewer_elsewhere; then
    check "the viewer starts with the user's own map" false
    return
  fi
  check "the viewer shows the imported map" \
    wait_for "$E2E_WAIT" shows "$s/own-map.png" shows_quarters "${tool_colours[@]}"
  check "no box comes with the user's own map" test -z "$(find_window '^(Error|3D View)$')"

  if [ -n "${E2E_DROP:-}" ]; then
    world_picture "$dropped" 256 256 0 0 255 255 "${drop_colours[@]}"
    check "the window takes a dropped picture" "$E2E_DROP" "$id" "$dropped"
    check "a dropped picture is the map at once" \
      wait_for "$E2E_WAIT" shows "$s/dropped-map.png" shows_quarters "${drop_colours[@]}"
    check "a dropped picture shows no box" test -z "$(find_window '^(Error|3D View)$')"

    head -c "$(( $(stat -c %s "$dropped") / 2 ))" "$dropped" >"$broken"
    check "the window takes a broken picture" "$E2E_DROP" "$id" "$broken"
    box=$(wait_window '^Error$')
    check "a broken picture dropped gives a box" test -n "$box"
    if [ -n "$box" ]; then
      check "the box closes with Enter" close_box "$box" '^Error$'
    fi
    # No second box may follow the first: given a moment to.
    sleep 1
    check "a broken picture gives only the one box" test -z "$(find_window '^(Error|3D View)$')"
    check "the map stays as it was after a broken picture" \
      wait_for "$E2E_WAIT" shows "$s/after-broken.png" shows_quarters "${drop_colours[@]}"
    # The map follows its file: the tool's map shows without a restart.
    check "hm-package-tool map makes the map again while the viewer runs" \
      import_own_map "$picture" "50,50=-2048,2048" "450,250=2048,-2048"
    check "the running viewer shows the map the tool made" \
      wait_for "$E2E_WAIT" shows "$s/replaced-map.png" shows_quarters "${tool_colours[@]}"
    check "and shows no box for it" test -z "$(find_window '^(Error|3D View)$')"
  fi
  check_escape

  if [ -n "${E2E_DROP:-}" ]; then
    if start_viewer_elsewhere; then
      check "the map made last is the map at the next start" \
        wait_for "$E2E_WAIT" shows "$s/dropped-next-start.png" shows_quarters "${tool_colours[@]}"
      check_escape
    else
      check "the viewer starts again after the drop" false
    fi
  fi
  check "hm-package-tool map --reset removes the user's map" reset_own_map
}
