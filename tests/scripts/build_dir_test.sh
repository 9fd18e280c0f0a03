#!/usr/bin/env bash
# The scripts' check of a build directory: one made for another source
# folder (a moved or copied checkout) is removed, with a word, so that it is
# configured afresh; one made here, or none, is left alone.
#   build_dir_test.sh SOURCE_DIR
set -u
source_dir=$1
# shellcheck source=../../scripts/lib/build_dir.sh
. "$source_dir/scripts/lib/build_dir.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
check() {
  local what=$1; shift
  if "$@"; then echo "ok: $what"; else echo "FAIL: $what"; failures=$((failures + 1)); fi
}

mkdir -p "$work/checkout/build" "$work/moved"
cd "$work/checkout" || exit 1
echo "CMAKE_HOME_DIRECTORY:INTERNAL=$work/checkout" >build/CMakeCache.txt
said=$(keep_build_dir_for_this_checkout build)
check "a build directory made here is kept" test -f build/CMakeCache.txt
check "and nothing is said" test -z "$said"

cp -a "$work/checkout/build" "$work/moved/build"
cd "$work/moved" || exit 1
said=$(keep_build_dir_for_this_checkout build)
check "a build directory made for another folder is removed" test ! -e build
check "and the user is told why ($said)" \
  test "$said" = "build/ was made for the source folder $work/checkout; configuring it afresh for $(pwd -P)"

check "no build directory is no matter" keep_build_dir_for_this_checkout build
check "the presets' directories are known" test "$(build_dir_of_preset asan)" = build-asan
[ "$failures" -eq 0 ]
