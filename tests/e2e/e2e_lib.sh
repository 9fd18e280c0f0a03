# Helpers for driving the real viewer under a virtual display with a window
# manager, as a user would, with xdotool. Sourced by the end-to-end scripts.

E2E_FAILS=0
E2E_PASSES=0
E2E_TMP=$(mktemp -d)
E2E_XVFB=
E2E_WM=
# The user's own folder is the run's: a map imported by whoever runs the
# tests must not stand in for the viewer's, nor the runs' maps for theirs.
export XDG_DATA_HOME=$E2E_TMP/data
# And so are its settings: the user's own settings (a filter, a pin, a
# kept window) would change what the checks see. A script may give a check
# a folder of its own.
export XDG_CONFIG_HOME=$E2E_TMP/config

e2e_log() { printf '%s\n' "$*" >&2; }

check() {
  local what=$1; shift
  if "$@"; then
    E2E_PASSES=$((E2E_PASSES + 1)); e2e_log "ok: $what"
  else
    E2E_FAILS=$((E2E_FAILS + 1)); e2e_log "FAIL: $what"
  fi
}

# How long a check waits, at most, for what it checks to show, in seconds.
# A check ends as soon as it sees it: the time counts only when a check
# fails, so it is generous, and neither a loaded machine, nor a sanitizer
# build, nor the ghosts' five-second fade can eat it.
E2E_WAIT=${E2E_WAIT:-60}

# Runs the command until it succeeds, for at most SECONDS; quietly, but a
# last try, when it never does, says why. Every end-to-end check waits
# through this (or through a helper that does) rather than for a fixed time.
wait_for() {
  local seconds=$1 deadline
  shift
  deadline=$((SECONDS + seconds))
  while [ $SECONDS -lt $deadline ]; do
    "$@" 2>/dev/null && return 0
    sleep 0.1
  done
  "$@"
}

# A virtual display of our own. Xvfb picks a free display number itself, so
# that scripts started at the same moment (other test runs on the machine)
# cannot take the same one; E2E_DISPLAYS="N ..." names the display numbers
# to try instead. Its keys do not repeat (-r): a key held until what it does
# has shown acts once, however long the machine takes to show it.
start_display() {
  local n
  if [ -z "${E2E_DISPLAYS:-}" ]; then
    Xvfb -displayfd 1 -r -screen 0 1280x1024x24 -nolisten tcp >"$E2E_TMP/display" 2>/dev/null &
    E2E_XVFB=$!
    wait_for 30 grep -q '^[0-9][0-9]*$' "$E2E_TMP/display" 2>/dev/null
    n=$(head -n 1 "$E2E_TMP/display")
    [ -n "$n" ] || { e2e_log "the virtual display did not start"; return 1; }
    export DISPLAY=":$n"
  else
    for n in $E2E_DISPLAYS; do
      [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
      Xvfb ":$n" -r -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
      E2E_XVFB=$!
      export DISPLAY=":$n"
      # A server started elsewhere at the same moment may hold the number:
      # then ours ends, and the next number is tried.
      wait_for 30 display_up_or_gone && kill -0 "$E2E_XVFB" 2>/dev/null && break
      E2E_XVFB=
    done
    [ -n "$E2E_XVFB" ] || { e2e_log "no free display among $E2E_DISPLAYS"; return 1; }
  fi
  wait_for 30 xdpyinfo >/dev/null 2>&1 || { e2e_log "the virtual display $DISPLAY does not answer"; return 1; }
}

# True once our Xvfb answers on DISPLAY, or has ended.
display_up_or_gone() {
  ! kill -0 "$E2E_XVFB" 2>/dev/null || xdpyinfo >/dev/null 2>&1
}

# A display of our own with a window manager, so that focus, activation and
# window decorations behave as on a desktop.
start_desktop() {
  start_display || return 1
  # On a busy machine the window manager has been seen to give up before
  # it took the display: it is started again, twice at most.
  local try
  for try in 1 2 3; do
    openbox --sm-disable >/dev/null 2>&1 &
    E2E_WM=$!
    wait_for 30 wm_running && return 0
    kill "$E2E_WM" 2>/dev/null
    wait "$E2E_WM" 2>/dev/null
  done
  E2E_WM=
  e2e_log "window manager did not start"
  return 1
}

wm_running() {
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'
}

# E2E_KEEP=1 keeps the run's pictures and logs in E2E_TMP for a look afterwards.
stop_desktop() {
  [ -n "$E2E_WM" ] && kill "$E2E_WM" 2>/dev/null
  [ -n "$E2E_XVFB" ] && kill "$E2E_XVFB" 2>/dev/null
  [ -n "${E2E_KEEP:-}" ] || rm -rf "$E2E_TMP"
}

# The id of a window whose title matches the pattern, or nothing. Reads the
# whole window tree: SDL's message box has a title that xdotool's search
# does not see.
find_window() {
  xwininfo -root -tree 2>/dev/null | awk -v re="$1" '
    match($0, /"[^"]*"/) {
      name = substr($0, RSTART + 1, RLENGTH - 2)
      if (name ~ re) { print $1; exit }
    }'
}

# Waits (at most SECONDS, by default E2E_WAIT) for a window whose title
# matches the pattern; prints its id.
wait_window() {
  local pattern=$1 seconds=${2:-$E2E_WAIT} id
  local deadline=$((SECONDS + seconds))
  while [ $SECONDS -lt $deadline ]; do
    id=$(find_window "$pattern")
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}

wait_no_window() {
  local pattern=$1 seconds=${2:-$E2E_WAIT}
  local deadline=$((SECONDS + seconds))
  while [ $SECONDS -lt $deadline ]; do
    [ -z "$(find_window "$pattern")" ] && return 0
    sleep 0.1
  done
  return 1
}

# The tests' picture tool (hm-test-pixels, named by E2E_PIXELS): the checks
# look at the viewer over and over while they wait, and each look is one
# short process.
pixels() {
  [ -x "${E2E_PIXELS:-}" ] || {
    e2e_log "  E2E_PIXELS does not name the tests' picture tool (hm-test-pixels): '${E2E_PIXELS:-}'"
    return 2
  }
  "$E2E_PIXELS" "$@"
}

# Saves a picture of the window's client area.
# A grab can fail for a moment while the window manager or a slow (sanitizer)
# viewer is busy with the window: it is tried again before it counts.
shot() {
  local id=$1 file=$2 try
  for try in 1 2 3; do
    pixels grab "$id" "$file" 2>/dev/null && return 0
    sleep 0.3
  done
  e2e_log "  no picture of window $id"
  return 1
}

# "R G B" of one client pixel of a saved picture.
pixel() {
  pixels pixel "$1" "$2" "$3"
}

# True when the pixel is within tol of r g b on every channel.
pixel_near() {
  local file=$1 x=$2 y=$3 r=$4 g=$5 b=$6 tol=${7:-3}
  local got; got=$(pixel "$file" "$x" "$y" 2>/dev/null)
  set -- $got
  [ $# -eq 3 ] || { e2e_log "  no pixel ($x,$y) in $file"; return 1; }
  local dr=$(( $1 - r )) dg=$(( $2 - g )) db=$(( $3 - b ))
  [ ${dr#-} -le "$tol" ] && [ ${dg#-} -le "$tol" ] && [ ${db#-} -le "$tol" ] && return 0
  e2e_log "  pixel ($x,$y) is $got, expected about $r $g $b"
  return 1
}

# True when the pixel is clearly not r g b (more than 6 away on a channel).
pixel_far() {
  local file=$1 x=$2 y=$3 r=$4 g=$5 b=$6
  local got; got=$(pixel "$file" "$x" "$y" 2>/dev/null)
  set -- $got
  [ $# -eq 3 ] || { e2e_log "  no pixel ($x,$y) in $file"; return 1; }
  local dr=$(( $1 - r )) dg=$(( $2 - g )) db=$(( $3 - b ))
  [ ${dr#-} -gt 6 ] || [ ${dg#-} -gt 6 ] || [ ${db#-} -gt 6 ] && return 0
  e2e_log "  pixel ($x,$y) is $got, expected something other than $r $g $b"
  return 1
}

# Number of pure red marker pixels (red above 85 %, green and blue below
# 15 %) in a region (default the whole picture).
red_pixels() {
  pixels red "$@"
}

# Number of pixels within tol (of 255) of r g b on every channel in a region.
colour_pixels() {
  local file=$1 region=$2 r=$3 g=$4 b=$5 tol=${6:-30}
  pixels colour "$file" "$region" "$r" "$g" "$b" "$tol"
}

# Number of pixels that differ between two pictures within a region; with a
# fourth argument, by more than that many steps (of 255) in a channel.
differing_pixels() {
  pixels differ "$1" "$2" "$3" "${4:-0}"
}

# Gives the window the focus, as a click on its title would, and waits until
# the window manager says it has it: on a loaded machine a window just
# listed may not be managed yet, and a request made then is lost, with the
# keys that follow going to the window that had the focus.
activate() {
  wait_for 10 activated "$1" >/dev/null 2>&1
}

activated() {
  xdotool windowactivate --sync "$1" >/dev/null 2>&1
  local active
  active=$(xdotool getactivewindow 2>/dev/null) && [ "$((active))" = "$(($1))" ]
}

# Puts the pointer on a point of the viewer's client area (`id`).
pointer_to() {
  xdotool mousemove --window "$id" "$1" "$2"
}

# Holds KEY down until the command succeeds (at most E2E_WAIT seconds), as
# a person keeps a key down until they see it act: the viewer acts on keys
# that are down when its next pass runs, and on a loaded machine a pass can
# take a while. The display's keys do not repeat, so a key that toggles acts
# once however long it is held.
hold_until() {
  local key=$1 rc=0
  shift
  xdotool keydown "$key"
  wait_for "$E2E_WAIT" "$@" || rc=$?
  xdotool keyup "$key"
  return $rc
}

# The left mouse button, held for a drag until what it does has shown;
# E2E_BUTTON_HELD tells a script's own `shot` that it is down.
E2E_BUTTON_HELD=0
press_button() { xdotool mousedown 1; E2E_BUTTON_HELD=1; }
release_button() { xdotool mouseup 1; E2E_BUTTON_HELD=0; }

# Takes a picture of the viewer's window (`id`) into FILE and asks
# PREDICATE FILE ARGS... about it; with wait_for or hold_until, the first
# picture that shows it.
shows() {
  local file=$1 predicate=$2
  shift 2
  shot "$id" "$file" && "$predicate" "$file" "$@"
}

client_size() {
  xwininfo -id "$1" | awk '/Width:/{w=$2} /Height:/{h=$2} END{print w" "h}'
}

e2e_summary() {
  echo "$E2E_PASSES passed, $E2E_FAILS failed"
  [ "$E2E_FAILS" -eq 0 ]
}
