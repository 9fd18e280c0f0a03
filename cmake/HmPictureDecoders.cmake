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

# Only the two static libraries are built (not their programs and tests),
# and used from their build folders: headers from the sources, with the
# configuration headers the build writes.
# (Nothing is installed; libjpeg-turbo's configuration still wants a prefix
# that is a path here, not its default C: folder.)
set(hm_decoder_args
  -DCMAKE_TOOLCHAIN_FILE=${CMAKE_TOOLCHAIN_FILE}
  -DCMAKE_BUILD_TYPE=Release
  -DCMAKE_INSTALL_PREFIX=${CMAKE_BINARY_DIR}/decoders)

ExternalProject_Add(hm_jpeg_build
  SOURCE_DIR ${hm_jpeg_source}
  CMAKE_ARGS ${hm_decoder_args}
    -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF -DWITH_SIMD=OFF
    -DWITH_JPEG8=OFF -DWITH_JPEG7=OFF
  BUILD_COMMAND ${CMAKE_COMMAND} --build <BINARY_DIR> --target jpeg-static
  INSTALL_COMMAND ""
  BUILD_BYPRODUCTS <BINARY_DIR>/libjpeg.a)
ExternalProject_Get_Property(hm_jpeg_build BINARY_DIR)
set(hm_jpeg_binary ${BINARY_DIR})

ExternalProject_Add(hm_png_build
  SOURCE_DIR ${hm_png_source}
  CMAKE_ARGS ${hm_decoder_args}
    -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF
    -Dld-version-script=OFF
  BUILD_COMMAND ${CMAKE_COMMAND} --build <BINARY_DIR> --target png_static
  INSTALL_COMMAND ""
  BUILD_BYPRODUCTS <BINARY_DIR>/libpng16.a)
ExternalProject_Get_Property(hm_png_build BINARY_DIR)
set(hm_png_binary ${BINARY_DIR})

file(MAKE_DIRECTORY ${hm_jpeg_binary} ${hm_png_binary})
find_library(HM_MINGW_ZLIB NAMES libz.a REQUIRED)

add_library(hm_jpeg STATIC IMPORTED GLOBAL)
set_target_properties(hm_jpeg PROPERTIES
  IMPORTED_LOCATION ${hm_jpeg_binary}/libjpeg.a
  INTERFACE_INCLUDE_DIRECTORIES "${hm_jpeg_source};${hm_jpeg_binary}")
add_dependencies(hm_jpeg hm_jpeg_build)

add_library(hm_png STATIC IMPORTED GLOBAL)
set_target_properties(hm_png PROPERTIES
  IMPORTED_LOCATION ${hm_png_binary}/libpng16.a
  INTERFACE_INCLUDE_DIRECTORIES "${hm_png_source};${hm_png_binary}"
  INTERFACE_LINK_LIBRARIES ${HM_MINGW_ZLIB})
add_dependencies(hm_png hm_png_build)
