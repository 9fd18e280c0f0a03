# The picture decoders of the map import: libpng and libjpeg (libjpeg-turbo),
# as the targets hm_png and hm_jpeg.
#
# On Linux they are Debian's (libpng-dev, libjpeg62-turbo-dev), kept up to
# date with the system. Debian has no mingw builds of them, so the Windows
# build compiles the same versions from Debian's source packages, which
# `scripts/setup windows` fetches into build-sources/ (HM_DECODER_SOURCES),
# statically, with the same options that matter to the pixels: libjpeg's
# integer transform gives the same pixels with and without its SIMD code,
# which needs an assembler the cross build does without.
include_guard(GLOBAL)

if(NOT CMAKE_CROSSCOMPILING)
  find_package(PNG 1.6 REQUIRED)   # png_set_scale_16, png_set_chunk_malloc_max: 1.6
  find_package(JPEG 62 REQUIRED)   # jpeg_mem_src: libjpeg-turbo 1.3 and later
  add_library(hm_png INTERFACE)
  target_link_libraries(hm_png INTERFACE PNG::PNG)
  add_library(hm_jpeg INTERFACE)
  target_link_libraries(hm_jpeg INTERFACE JPEG::JPEG)
  return()
endif()

include(ExternalProject)
set(HM_DECODER_SOURCES ${PROJECT_SOURCE_DIR}/build-sources CACHE PATH
  "Debian's sources of libpng and libjpeg-turbo for the cross build (scripts/setup windows)")
file(GLOB hm_png_source LIST_DIRECTORIES true ${HM_DECODER_SOURCES}/libpng1.6-*)
file(GLOB hm_jpeg_source LIST_DIRECTORIES true ${HM_DECODER_SOURCES}/libjpeg-turbo-*)
if(NOT hm_png_source OR NOT hm_jpeg_source)
  message(FATAL_ERROR "the sources of libpng and libjpeg-turbo are not in ${HM_DECODER_SOURCES}; "
    "run scripts/setup windows")
endif()

set(hm_decoders ${CMAKE_BINARY_DIR}/decoders)
set(hm_decoder_args
  -DCMAKE_TOOLCHAIN_FILE=${CMAKE_TOOLCHAIN_FILE}
  -DCMAKE_BUILD_TYPE=Release
  -DCMAKE_INSTALL_PREFIX=${hm_decoders}
  -DCMAKE_INSTALL_LIBDIR=lib
  -DCMAKE_POSITION_INDEPENDENT_CODE=OFF)

ExternalProject_Add(hm_jpeg_build
  SOURCE_DIR ${hm_jpeg_source}
  CMAKE_ARGS ${hm_decoder_args}
    -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF -DWITH_SIMD=OFF
    -DWITH_JPEG8=OFF -DWITH_JPEG7=OFF -DWITH_CRT_DLL=ON
  BUILD_BYPRODUCTS ${hm_decoders}/lib/libjpeg.a)

ExternalProject_Add(hm_png_build
  SOURCE_DIR ${hm_png_source}
  CMAKE_ARGS ${hm_decoder_args}
    -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF
    -Dld-version-script=OFF
  BUILD_BYPRODUCTS ${hm_decoders}/lib/libpng16.a)

file(MAKE_DIRECTORY ${hm_decoders}/include)
find_library(HM_MINGW_ZLIB NAMES libz.a REQUIRED)

add_library(hm_jpeg STATIC IMPORTED GLOBAL)
set_target_properties(hm_jpeg PROPERTIES
  IMPORTED_LOCATION ${hm_decoders}/lib/libjpeg.a
  INTERFACE_INCLUDE_DIRECTORIES ${hm_decoders}/include)
add_dependencies(hm_jpeg hm_jpeg_build)

add_library(hm_png STATIC IMPORTED GLOBAL)
set_target_properties(hm_png PROPERTIES
  IMPORTED_LOCATION ${hm_decoders}/lib/libpng16.a
  INTERFACE_INCLUDE_DIRECTORIES ${hm_decoders}/include
  INTERFACE_LINK_LIBRARIES ${HM_MINGW_ZLIB})
add_dependencies(hm_png hm_png_build)
