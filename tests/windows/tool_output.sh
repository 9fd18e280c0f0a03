#!/usr/bin/env bash
# Runs the Windows build of hm-package-tool under Wine and compares what it
# prints (standard output, standard error and exit status) with the Linux
# build of the same tool, byte for byte, and the pictures that render draws
# pixel by pixel.
#
#   tests/windows/tool_output.sh NATIVE_BUILD_DIR WINDOWS_BUILD_DIR
#
# The native build supplies the Linux tool, the sample savegames and the two
# pictures. Wine runs in a throw-away prefix that is removed at the end;
# every Wine call is bounded in time. Exits non-zero when a case differs.
set -uo pipefail

native=$(cd "$1" && pwd)
windows=$(cd "$2" && pwd)
linux_tool=$native/hm-package-tool
windows_tool=$windows/hm-package-tool.exe
for f in "$linux_tool" "$windows_tool" "$native/samples/demo.b" "$native/font.bmp" "$native/HMmap.bmp"; do
  if [ ! -e "$f" ]; then
    echo "tool_output: $f is missing; build the native and the Windows build first" >&2
    exit 1
  fi
done

work=$(mktemp -d)
export WINEPREFIX=$work/prefix
export WINEARCH=win64
export WINEDEBUG=-all
# No offer to download Wine's .NET and HTML engines while the prefix is made.
export WINEDLLOVERRIDES="mscoree,mshtml="
cleanup() {
  timeout 30 wineserver -k >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT

echo "tool_output: making a Wine prefix"
if ! timeout 600 wine wineboot --init </dev/null >"$work/wineboot.log" 2>&1; then
  echo "tool_output: FAIL wineboot did not finish" >&2
  cat "$work/wineboot.log" >&2
  exit 1
fi

passed=0
failed=0

# Runs the tool's arguments on both sides from the native build directory,
# so that the relative paths in the arguments (and in the tool's messages)
# are the same; "@OUT@" stands for an output file, out.EXT on each side.
# Linux runs with no display at all (render needs none); Wine's GL needs
# one. Sets `why` to what differs in status, standard output and error.
run_both() {
  local ext=$1
  shift
  local args_l=() args_w=() a
  for a in "$@"; do
    args_l+=("${a//@OUT@/$work/linux.$ext}")
    args_w+=("${a//@OUT@/$work/windows.$ext}")
  done
  rm -f "$work/linux.$ext" "$work/windows.$ext"
  (cd "$native" && env -u DISPLAY "$linux_tool" "${args_l[@]}" >"$work/linux.out" \
     2>"$work/linux.err" </dev/null)
  status_l=$?
  run_windows "${args_w[@]}"
  # Wine itself now and then faults beside the tool (seen once, in a fresh
  # prefix, with the tool's status and output as they should be) and says
  # so as "wine: ..." on the standard error the tool shares. The case runs
  # once more then, and says so: the tool does the same work each time,
  # so a fault of its own would come again.
  if grep -q '^wine: ' "$work/windows.err"; then
    echo "note: Wine reported, and the case runs once more: $(grep -m1 '^wine: ' "$work/windows.err")"
    rm -f "$work/windows.$ext"
    run_windows "${args_w[@]}"
  fi
  compare_outputs
}

# The Windows side of run_both; sets status_w.
run_windows() {
  (cd "$native" && timeout 300 wine "$windows_tool" "$@" >"$work/windows.out" \
     2>"$work/windows.err" </dev/null)
  status_w=$?
}

# Sets `why` to what differs between the two sides' last runs.
compare_outputs() {
  why=
  [ "$status_l" -eq "$status_w" ] || why="exit status $status_w, Linux $status_l"
  cmp -s "$work/linux.out" "$work/windows.out" || why="${why:+$why; }standard output differs"
  cmp -s "$work/linux.err" "$work/windows.err" || why="${why:+$why; }standard error differs"
}

# Counts the case NAME as passed, or as failed with `why` and the outputs.
report() {
  local name=$1
  if [ -z "$why" ]; then
    passed=$((passed + 1))
    echo "ok   $name"
  else
    failed=$((failed + 1))
    echo "FAIL $name: $why"
    diff <(cat "$work/linux.out" "$work/linux.err") <(cat "$work/windows.out" "$work/windows.err") |
      head -20
  fi
}

# One case; a written file must have the same bytes on both sides.
check() {
  local name=$1
  shift
  run_both file "$@"
  if [ -e "$work/linux.file" ] || [ -e "$work/windows.file" ]; then
    cmp -s "$work/linux.file" "$work/windows.file" || why="${why:+$why; }written file differs"
  fi
  report "$name"
}

# One render case; the pictures must have the same pixels. Without a
# picture on either side (a refused command line) only the status and the
# messages are compared.
check_picture() {
  local name=$1 differing
  shift
  run_both png "$@"
  if [ -e "$work/linux.png" ] || [ -e "$work/windows.png" ]; then
    differing=$(compare -metric AE "$work/linux.png" "$work/windows.png" null: 2>&1) ||
      why="${why:+$why; }pictures differ ($differing pixels)"
  fi
  report "$name"
}

for sample in "$native"/samples/*.b; do
  b=samples/$(basename "$sample")
  for format in text csv json; do
    check "list --format $format $b" list --format "$format" "$b"
  done
done
for format in text csv json; do
  check "list --format $format of a missing file" list --format "$format" samples/no-such-file.b
done
check "list of a folder" list samples
check "list without a savegame" list
check "list with an unknown format" list --format xml samples/demo.b
for sample in demo many empty; do
  check "diff samples/$sample.b samples/demo.b" diff samples/$sample.b samples/demo.b
done
for format in csv json; do
  check "diff --format $format" diff --format "$format" samples/many.b samples/demo.b
done
check "diff with a damaged savegame" diff samples/demo.b samples/damaged.b
check "diff with a missing savegame" diff samples/no-such-file.b samples/demo.b
check "diff without a new savegame" diff samples/demo.b
for format in text csv json; do
  check "nearest --format $format" nearest --from 100,-200 -n 12 --format "$format" samples/many.b
done
check "nearest of the empty savegame" nearest samples/empty.b
check "nearest of a damaged savegame" nearest samples/damaged.b
check "nearest with a count of 0" nearest -n 0 samples/demo.b
# The route planner's budget, not the clock, decides its order, so both
# builds plan the same route.
for sample in demo many empty; do
  check "route samples/$sample.b" route samples/$sample.b
done
check "route --closed --format csv" route --closed --format csv samples/many.b
check "route --from --format json" route --from -120.5,300 --format json samples/many.b
check "route --closed --from" route --closed --from=0,0 samples/demo.b
check "route with a damaged savegame" route samples/damaged.b
check "route with a bad starting point" route --from 1,x samples/demo.b

# render draws with the viewer's own code off the screen: Mesa's surfaceless
# EGL on Linux, a hidden window's WGL context under Wine.
check_picture "render samples/demo.b" render --out @OUT@ samples/demo.b
check_picture "render --help-box" render --help-box --out @OUT@ samples/demo.b
check_picture "render zoomed and panned" render --size 1024x576 --zoom 1.7 --pan 0.3,-0.25 \
  --out @OUT@ samples/many.b
check_picture "render at the smallest size" render --size 320x240 --out @OUT@ samples/empty.b
check_picture "render with a size too large" render --size 7681x4320 --out @OUT@ samples/demo.b
check_picture "render of a damaged savegame" render --out @OUT@ samples/damaged.b
check_picture "render with a missing map" render --map no-such-map.bmp --out @OUT@ samples/demo.b

check "help" --help
check "version" --version

# The pictures go through Windows' own DIB converter here and through ours
# on Linux: the decoded pixels must be the same.
for picture in font.bmp HMmap.bmp; do
  check "image --ppm $picture" image --ppm @OUT@ "$picture"
done
check "image of a missing file" image no-such-picture.bmp

# Damaged pictures: the loader's own checks must refuse each one the same
# way on both platforms, before Windows' converter could see it.
damaged=$work/damaged
mkdir -p "$damaged"
# Copies font.bmp to NAME and writes the little-endian VALUE of BYTES bytes
# at OFFSET.
patched() {
  local name=$1 offset=$2 bytes=$3 value=$4 hex= i
  cp "$native/font.bmp" "$damaged/$name"
  for ((i = 0; i < bytes; i++)); do
    hex+=$(printf '\\x%02x' $(((value >> (8 * i)) & 255)))
  done
  printf "$hex" | dd of="$damaged/$name" bs=1 seek="$offset" conv=notrunc status=none
}
head -c 30 "$native/font.bmp" >"$damaged/short-header.bmp"
head -c 54 "$native/font.bmp" >"$damaged/no-pixels.bmp"
head -c 100000 "$native/font.bmp" >"$damaged/half-pixels.bmp"
patched huge-width.bmp 18 4 $((0x7fffffff))
patched huge-height.bmp 22 4 $((0x40000000))
patched most-negative-height.bmp 22 4 $((0x80000000))
patched top-down.bmp 22 4 $((0x100000000 - 256))
patched odd-bit-count.bmp 28 2 7
patched unknown-encoding.bmp 30 4 9
patched rle-with-24-bits.bmp 30 4 1
patched pixels-past-end.bmp 10 4 $((0x7ffffff0))
patched header-size-odd.bmp 14 4 33
for picture in "$damaged"/*.bmp; do
  check "image --ppm of $(basename "$picture")" image --ppm @OUT@ "$picture"
done

# The map import: the same map, byte for byte, from the same picture; the
# output names the file written, which is each side's own.
check_map() {
  local name=$1
  shift
  run_both bmp "$@"
  sed -i "s|$work/linux.bmp|OUT|g" "$work/linux.out" "$work/linux.err"
  sed -i "s|$work/windows.bmp|OUT|g" "$work/windows.out" "$work/windows.err"
  compare_outputs
  if [ -e "$work/linux.bmp" ] || [ -e "$work/windows.bmp" ]; then
    cmp -s "$work/linux.bmp" "$work/windows.bmp" || why="${why:+$why; }written map differs"
  fi
  report "$name"
}
pictures=$work/pictures
mkdir -p "$pictures"
convert -size 700x460 gradient:'rgb(30,60,200)'-'rgb(240,200,40)' \
  -fill 'rgb(200,20,20)' -draw 'circle 350,230 350,300' "$pictures/world.png"
convert "$pictures/world.png" -quality 90 "$pictures/world.jpg"
convert -size 300x300 gradient:red-blue -swirl 120 "$pictures/square.gif"
head -c 2000 "$pictures/world.jpg" >"$pictures/cut.jpg"
# The decoders' other forms, which both builds read with the same libpng
# and libjpeg: progressive and CMYK JPEGs, a 16-bit PNG with alpha, and a
# GIF with a screen and no frame.
convert "$pictures/world.png" -interlace JPEG -quality 90 "$pictures/progressive.jpg"
convert "$pictures/world.png" -colorspace CMYK -quality 90 "$pictures/cmyk.jpg"
convert "$pictures/world.png" -alpha set -channel A -evaluate set 60% +channel -depth 16 \
  "PNG64:$pictures/rgba16.png"
printf 'GIF89a\000\100\000\100\000\000\000;' >"$pictures/no-frame.gif"
check_map "map --ref of a PNG" map --ref 40,40=-2048,2048 --ref 660,420=2048,-2048 \
  --out @OUT@ "$pictures/world.png"
check_map "map --world of a JPEG, 4096 pixels" map --world -2400,-1600,2400,1600 --size 4096 \
  --out @OUT@ "$pictures/world.jpg"
check_map "map of a square GIF" map --out @OUT@ "$pictures/square.gif"
check_map "map of a picture that is not square" map --out @OUT@ "$pictures/world.png"
check_map "map of a picture cut short" map --world -2048,-2048,2048,2048 --out @OUT@ \
  "$pictures/cut.jpg"
check_map "map with one --ref" map --ref 1,1=0,0 --out @OUT@ "$pictures/world.png"
for picture in progressive.jpg cmyk.jpg rgba16.png no-frame.gif; do
  check_map "map --world of $picture" map --world -2400,-1600,2400,1600 --out @OUT@ \
    "$pictures/$picture"
done
check "map --help" map --help

echo "tool_output: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
