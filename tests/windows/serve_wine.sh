#!/usr/bin/env bash
# Runs the Windows build's `hm-package-tool serve` under Wine from the
# unpacked release archive (the page's files beside it) and checks that it
# answers the page as the Linux build does: every file the page loads, the
# packages, a point's nearest packages and route (byte for byte the Linux
# server's answer), the refusals, a save pushed to a live stream, and its
# clean end on Ctrl+C.
#
#   tests/windows/serve_wine.sh UNPACKED_FOLDER NATIVE_BUILD_DIR
#
# Traffic stays on the loopback. Wine runs in a throw-away prefix; every
# wait is bounded.
set -uo pipefail

folder=$(cd "$1" && pwd)
native=$(cd "$2" && pwd)
work=$(mktemp -d)
export WINEPREFIX=$work/prefix
export WINEARCH=win64
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  timeout 30 wineserver -k >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT

passed=0
failed=0
check() {
  local name=$1
  shift
  if "$@"; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    echo "serve_wine: FAIL $name" >&2
  fi
}

echo "serve_wine: making a Wine prefix"
timeout 600 wine wineboot --init </dev/null >"$work/wineboot.log" 2>&1 || {
  echo "serve_wine: FAIL wineboot did not finish" >&2
  exit 1
}

# Starts a server in FOLDER and waits for its address; sets `port`.
start_server() {
  local folder=$1 log=$2
  shift 2
  (cd "$folder" && exec env XDG_DATA_HOME="$work" "$@") >"$log" 2>&1 &
  pids+=($!)
  local i
  port=
  for i in $(seq 1 600); do
    if grep -q 'http://127.0.0.1:' "$log" 2>/dev/null; then  # made by the server's shell, maybe not yet
      port=$(sed -n 's|.*http://127.0.0.1:\([0-9]*\)/.*|\1|p' "$log" | head -1)
      return 0
    fi
    sleep 0.1
  done
  cat "$log" >&2
  return 1
}

cp "$native/samples/demo.b" "$work/slot.b"
# Each server shows the map picture beside it.
start_server "$folder" "$work/windows.log" wine ./hm-package-tool.exe serve --port 0 \
  "$(winepath -w "$work/slot.b" 2>/dev/null)" || { echo "serve_wine: FAIL the Windows server did not start" >&2; exit 1; }
win_port=$port
start_server "$native" "$work/linux.log" ./hm-package-tool serve --port 0 "$work/slot.b" || exit 1
linux_port=$port

get() {  # PORT PATH [CURL ARGUMENTS...]
  local port=$1 path=$2
  shift 2
  curl -s --max-time 20 --path-as-is "$@" "http://127.0.0.1:$port$path"
}
status_of() {  # PORT PATH [CURL ARGUMENTS...]
  get "$@" -o /dev/null -w '%{http_code}'
}

for path in / /overlay /page.js /overlay.js /map_view.js /style.css /leaflet/leaflet.js \
    /leaflet/leaflet.css /map.jpg /packages.json; do
  check "$path answers under Wine" test "$(status_of "$win_port" "$path")" = 200
done
for path in / /page.js /leaflet/leaflet.js /packages.json "/near?x=250&y=-100"; do
  check "$path is the Linux server's answer" \
    cmp -s <(get "$win_port" "$path") <(get "$linux_port" "$path")
done
check "a path up is not found" test "$(status_of "$win_port" '/../../windows/win.ini')" = 404
check "a foreign Host is refused" test "$(status_of "$win_port" / -H 'Host: evil.example')" = 421

# A live stream hears of a save renamed over the savegame.
: >"$work/stream.txt"
get "$win_port" /events -N >"$work/stream.txt" &
pids+=($!)
for i in $(seq 1 600); do grep -q 'event: state' "$work/stream.txt" && break; sleep 0.1; done
"$native/tests/e2e/collect/hm-test-collect" "$work/slot.b" "$work/slot.new" 2
mv -f "$work/slot.new" "$work/slot.b"
for i in $(seq 1 600); do grep -q 'event: change' "$work/stream.txt" && break; sleep 0.1; done
check "a live stream under Wine hears of the save" grep -q 'event: change' "$work/stream.txt"

# Ctrl+C ends it cleanly.
kill -INT "${pids[0]}"
for i in $(seq 1 600); do grep -q 'serve: stopped' "$work/windows.log" && break; sleep 0.1; done
check "Ctrl+C ends the Windows server cleanly" grep -q 'serve: stopped' "$work/windows.log"

echo "serve_wine: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
