# A virtual X display of the script's own, for scripts/test and
# scripts/test-windows. Sourced; the script kills the pids in
# `display_pids` when it ends.
display_pids=()

# Starts Xvfb on a display number it picks itself (so that runs started at
# the same moment never share one), waits until it answers, and sets the
# variable named by the first argument to its name (":N"). Fails, saying
# so, when it does not answer: the tests of windows cannot run without it.
start_display() {
  local file n
  file=$(mktemp)
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$file" >/dev/null 2>&1 &
  display_pids+=($!)
  for _ in $(seq 300); do
    grep -q '^[0-9][0-9]*$' "$file" 2>/dev/null && break
    sleep 0.1
  done
  n=$(head -n 1 "$file")
  rm -f "$file"
  printf -v "$1" ':%s' "$n"
  if [ -z "$n" ]; then
    echo "$(basename "$0"): FAIL: a virtual display (Xvfb) did not start" >&2
    return 1
  fi
  check_display ":$n"
}

# Fails when the display named does not answer.
check_display() {
  if ! DISPLAY=$1 xdpyinfo >/dev/null 2>&1; then
    echo "$(basename "$0"): FAIL: the display '$1' does not answer; the tests of windows" \
         "cannot run without one" >&2
    return 1
  fi
}
