# The program's layers, kept by the build.
#
# Code includes by path from the source root ("image/rgb_image.h"), but no
# target sees the whole source tree. Each layer gets a folder of its own in
# the build tree, layers/NAME/, holding symbolic links to exactly the source
# folders and headers that make up the layer, at their paths from the source
# root. A library puts its own layer on its include path and links the
# libraries whose layers it may see; an include of anything else is not
# found and does not compile.
#
#   hm_layer(NAME [FOLDERS folder...] [FILES header...])
#       defines layer NAME from source folders (every header in them and
#       below) and single headers
#   hm_layer_root(NAME VAR)
#       the include folder of layer NAME
#   hm_expose(TARGET SCOPE NAME...)
#       puts the layers' include folders on TARGET's include path (PUBLIC:
#       also on the path of everything that links TARGET)
#   hm_check_layer_headers(NAME LIBRARY [EXCLUDE regex...])
#       compiles every header of layer NAME on its own, seeing only what
#       LIBRARY sees: a header that includes across its layer's bounds breaks
#       the build even when no source of the layer includes it

function(hm_layer_root name var)
  set(${var} ${CMAKE_BINARY_DIR}/layers/${name} PARENT_SCOPE)
endfunction()

function(hm_expose target scope)
  foreach(name IN LISTS ARGN)
    hm_layer_root(${name} root)
    target_include_directories(${target} ${scope} ${root})
  endforeach()
endfunction()

function(hm_layer name)
  cmake_parse_arguments(ARG "" "" "FOLDERS;FILES" ${ARGN})
  hm_layer_root(${name} root)
  set(headers)
  foreach(item IN LISTS ARG_FOLDERS ARG_FILES)
    set(link ${root}/${item})
    get_filename_component(parent ${link} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    set(target ${PROJECT_SOURCE_DIR}/${item})
    set(current "")
    if(IS_SYMLINK ${link})
      file(READ_SYMLINK ${link} current)
    endif()
    if(NOT current STREQUAL target)
      file(REMOVE ${link})
      file(CREATE_LINK ${target} ${link} SYMBOLIC)
    endif()
  endforeach()
  foreach(folder IN LISTS ARG_FOLDERS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR}
      ${PROJECT_SOURCE_DIR}/${folder}/*.h)
    list(APPEND headers ${found})
  endforeach()
  list(APPEND headers ${ARG_FILES})
  set_property(GLOBAL PROPERTY HM_LAYER_HEADERS_${name} ${headers})
endfunction()

function(hm_check_layer_headers name library)
  # The layers are the same in every build: the normal build checks them,
  # the sanitizer build would only compile the same headers again.
  if(HM_SANITIZE)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "EXCLUDE" ${ARGN})
  get_property(headers GLOBAL PROPERTY HM_LAYER_HEADERS_${name})
  set(sources)
  foreach(header IN LISTS headers)
    set(skip FALSE)
    foreach(pattern IN LISTS ARG_EXCLUDE)
      if(header MATCHES "${pattern}")
        set(skip TRUE)
      endif()
    endforeach()
    if(skip)
      continue()
    endif()
    string(MAKE_C_IDENTIFIER ${header} stem)
    set(source ${CMAKE_BINARY_DIR}/layer_checks/${name}/${stem}.cpp)
    set(text "#include \"${header}\"\n")
    set(old "")
    if(EXISTS ${source})
      file(READ ${source} old)
    endif()
    if(NOT old STREQUAL text)
      file(WRITE ${source} ${text})
    endif()
    list(APPEND sources ${source})
  endforeach()
  if(sources)
    add_library(hm_layer_check_${name} OBJECT ${sources})
    target_link_libraries(hm_layer_check_${name} PRIVATE ${library})
  endif()
endfunction()
