#!/usr/bin/env bash
# Drops files with hm-xdnd-drop on a real SDL window and on an X window that
# answers as it is told, on a virtual display of its own with a window
# manager (which puts a frame around each window).
#   xdnd_drop_e2e.sh HM_XDND_DROP HM_XDND_SINK HM_XDND_FAKE_TARGET
set -u
drop=$(realpath "$1") sink=$(realpath "$2") fake=$(realpath "$3")
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../e2e_lib.sh
. "$here/../e2e_lib.sh"

command -v xwininfo >/dev/null && command -v openbox >/dev/null ||
  { echo "xdnd_drop_e2e: xwininfo and openbox are needed (scripts/setup installs them)"; exit 1; }
export LSAN_OPTIONS="suppressions=$here/../../support/lsan_display.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
start_desktop || { stop_desktop; exit 1; }
pids=()
cleanup() {
  local p
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
  stop_desktop
}
trap cleanup EXIT

# Waits until the file has a line matching the pattern.
wait_line() {
  local file=$1 pattern=$2 seconds=${3:-$E2E_WAIT}
  local deadline=$((SECONDS + seconds))
  while [ $SECONDS -lt $deadline ]; do
    grep -q -- "$pattern" "$file" 2>/dev/null && return 0
    sleep 0.1
  done
  e2e_log "  no line '$pattern' in $(basename "$file"):"; sed 's/^/    /' "$file" >&2
  return 1
}

# Runs hm-xdnd-drop; keeps its status in rc, its standard error in
# $E2E_TMP/drop.err.
run_drop() {
  rc=0
  timeout 60 "$drop" "$@" 2>"$E2E_TMP/drop.err" || rc=$?
  [ -s "$E2E_TMP/drop.err" ] && sed 's/^/  | /' "$E2E_TMP/drop.err" >&2
  return 0
}

# True once the window is on the screen.
viewable() {
  xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'
}

# True once the window is on the screen and says it takes drops.
takes_drops() {
  viewable "$1" && xprop -id "$1" XdndAware 2>/dev/null | grep -q '= '
}

# The parent of a window: the window manager's frame for a client.
parent_of() {
  xwininfo -id "$1" -children | awk '/Parent window id:/ {print $4}'
}

# Files with names that must be escaped in an address.
mkdir -p "$E2E_TMP/saves dir"
odd="$E2E_TMP/saves dir/Save #1 100% Müller.b"
plain="$E2E_TMP/demo.b"
touch "$odd" "$plain"

# --- a real SDL window ------------------------------------------------------
start_sink() {
  : >"$E2E_TMP/sink.out"
  # It ends when the drop is complete, or after three minutes without one.
  "$sink" "xdnd sink" 180 >"$E2E_TMP/sink.out" 2>"$E2E_TMP/sink.err" &
  sink_pid=$!; pids+=("$sink_pid")
  sink_id=$(wait_window '^xdnd sink$') || {
    e2e_log "the SDL window did not appear"; cat "$E2E_TMP/sink.err" >&2; return 1
  }
  wait_for "$E2E_WAIT" takes_drops "$sink_id"
}

if start_sink; then
  # Relative names are made absolute against the working directory.
  cd "$E2E_TMP" && run_drop "$sink_id" "saves dir/Save #1 100% Müller.b" demo.b
  cd - >/dev/null
  check "the SDL window accepts the drop (status $rc)" test "$rc" -eq 0
  check "it gets the escaped name back as it was" wait_line "$E2E_TMP/sink.out" "^file $odd\$"
  check "it gets the second file" wait_line "$E2E_TMP/sink.out" "^file $plain\$"
  check "it sees the drop complete" wait_line "$E2E_TMP/sink.out" '^complete$'
  check "the files come in order, inside begin and complete" \
    test "$(tr '\n' '|' <"$E2E_TMP/sink.out")" = "begin|file $odd|file $plain|complete|"
  wait "$sink_pid"
else
  check "the SDL window appears" false
fi

# The window manager's frame takes no drops; the client inside does.
if start_sink; then
  frame=$(parent_of "$sink_id")
  check "the SDL window has a frame" test -n "$frame" -a "$frame" != "$sink_id"
  run_drop --timeout 5 "$frame" "$plain"
  check "a drop on the frame reaches the SDL window (status $rc)" test "$rc" -eq 0
  check "with the file" wait_line "$E2E_TMP/sink.out" "^file $plain\$"
  wait "$sink_pid"
else
  check "the SDL window starts" false
fi

# --- an X window that answers as it is told ---------------------------------
# Starts the fake target in a mode; sets fake_id and fake_child.
start_fake() {
  : >"$E2E_TMP/fake.out"
  "$fake" "$@" >"$E2E_TMP/fake.out" 2>&1 &
  fake_pid=$!; pids+=("$fake_pid")
  wait_line "$E2E_TMP/fake.out" '^window ' "$E2E_WAIT" || return 1
  read -r _ fake_id _ fake_child <"$E2E_TMP/fake.out"
  wait_window "^xdnd fake target $1\$" >/dev/null
  wait_for "$E2E_WAIT" viewable "$fake_id"
}

# An older target: the version is lowered to its own, the list of types
# is asked for, and the data arrives exactly as a uri-list.
if start_fake accept 3; then
  read -r X Y WIDTH HEIGHT < <(xwininfo -id "$fake_child" | awk '
    /Absolute upper-left X:/ {x=$4} /Absolute upper-left Y:/ {y=$4}
    /Width:/ {w=$2} /Height:/ {h=$2} END {print x, y, w, h}')
  run_drop "$fake_child" "$odd"
  check "a drop on a child reaches the window above it (status $rc)" test "$rc" -eq 0
  check "the enter message speaks the target's version 3 and offers text/uri-list" \
    wait_line "$E2E_TMP/fake.out" '^enter version=3 types=text/uri-list$'
  check "the position asks for a copy" wait_line "$E2E_TMP/fake.out" 'position .* action=XdndActionCopy$'
  check "the selection lists its types" wait_line "$E2E_TMP/fake.out" '^targets TARGETS text/uri-list$'
  check "the data is an escaped file address ended by CR LF" \
    wait_line "$E2E_TMP/fake.out" \
    "^data file://${E2E_TMP// /%20}/saves%20dir/Save%20%231%20100%25%20M%C3%BCller.b\\\\r\\\\n type=text/uri-list\$"
  # The drop lands on the centre of the window named.
  check "the drop point is the centre of the window named" \
    wait_line "$E2E_TMP/fake.out" "^position $((X + WIDTH / 2)),$((Y + HEIGHT / 2)) "
  wait "$fake_pid"
else
  check "the fake target in mode accept 3 starts" false
fi

if start_fake accept 7; then
  run_drop "$fake_id" "$plain"
  check "a newer target is spoken to in version 5 (status $rc)" \
    wait_line "$E2E_TMP/fake.out" '^enter version=5 '
  wait "$fake_pid"
else
  check "the fake target in mode accept 7 starts" false
fi

if start_fake refuse; then
  run_drop "$fake_id" "$plain"
  check "a refused drop ends with status 1 (got $rc)" test "$rc" -eq 1
  check "and says so" grep -q 'refused the drop (XdndStatus accept=0' "$E2E_TMP/drop.err"
  check "the target is told the drag has left" wait_line "$E2E_TMP/fake.out" '^leave$'
  check "nothing was dropped" test -z "$(grep '^drop' "$E2E_TMP/fake.out")"
  wait "$fake_pid"
else
  check "the fake target in mode refuse starts" false
fi

if start_fake decline; then
  run_drop "$fake_id" "$plain"
  check "a drop the target finishes without taking ends with status 1 (got $rc)" test "$rc" -eq 1
  check "and says so" grep -q 'did not take the drop (XdndFinished accept=0' "$E2E_TMP/drop.err"
  wait "$fake_pid"
else
  check "the fake target in mode decline starts" false
fi

if start_fake silent; then
  started=$SECONDS
  run_drop --timeout 1.5 "$fake_id" "$plain"
  check "a target that never answers ends with status 1 (got $rc)" test "$rc" -eq 1
  check "after the time given" test $((SECONDS - started)) -le 5
  check "and says so" grep -q 'did not answer within 1.5 s' "$E2E_TMP/drop.err"
  check "the target is told the drag has left" wait_line "$E2E_TMP/fake.out" '^leave$'
  wait "$fake_pid"
else
  check "the fake target in mode silent starts" false
fi

if start_fake unaware; then
  run_drop --timeout 5 "$fake_id" "$plain"
  check "a window without XdndAware ends with status 1 (got $rc)" test "$rc" -eq 1
  check "and says so" grep -q 'takes no drops' "$E2E_TMP/drop.err"
  kill "$fake_pid" 2>/dev/null; wait "$fake_pid" 2>/dev/null
else
  check "the fake target in mode unaware starts" false
fi

run_drop 0x7ffffff0 "$plain"
check "a window that does not exist gives status 1 (got $rc)" test "$rc" -eq 1

# Wrong command lines.
for args in "" "0x1234" "nowindow $plain" "0x0 $plain" "--timeout 0 0x1234 $plain" \
            "--timeout 0x1234 $plain" "--bogus 0x1234 $plain"; do
  # shellcheck disable=SC2086
  run_drop $args
  check "'hm-xdnd-drop $args' is a usage error (got $rc)" test "$rc" -eq 2
done

e2e_summary
