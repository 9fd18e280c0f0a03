# Shared by the scripts that configure a build directory.
#
# keep_build_dir_for_this_checkout DIR
#   A build directory whose CMake cache was made for another source folder
#   (the checkout was moved or copied after a build) cannot be used: CMake
#   refuses it. It is removed, with a word, so that it is configured afresh.
keep_build_dir_for_this_checkout() {
  local dir=$1 cache home here
  cache=$dir/CMakeCache.txt
  [ -f "$cache" ] || return 0
  home=$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$cache")
  here=$(pwd -P)
  if [ -z "$home" ] || [ "$(cd "$home" 2>/dev/null && pwd -P)" != "$here" ]; then
    echo "$dir/ was made for the source folder ${home:-(unknown)}; configuring it afresh for $here"
    rm -rf "$dir"
  fi
}

# keep_build_dir_for_this_generator DIR GENERATOR
#   A build directory made with another generator (the builds used Make
#   before Ninja) cannot be switched in place; it is configured afresh.
keep_build_dir_for_this_generator() {
  local dir=$1 generator=$2 cache made
  cache=$dir/CMakeCache.txt
  [ -f "$cache" ] || return 0
  made=$(sed -n 's/^CMAKE_GENERATOR:INTERNAL=//p' "$cache")
  if [ "$made" != "$generator" ]; then
    echo "$dir/ was made for ${made:-another generator}; configuring it afresh for $generator"
    rm -rf "$dir"
  fi
}

# The build directory of a CMake preset.
build_dir_of_preset() {
  case "$1" in
    default) echo build ;;
    asan) echo build-asan ;;
    windows) echo build-windows ;;
    *) return 1 ;;
  esac
}
