# hm_add_windows_resources(TARGET DESCRIPTION [ICON])
# Gives a Windows program its resources, compiled by windres: a version
# resource, a manifest that runs it as the invoking user (no elevation
# prompt) and, with ICON, the viewer's icon as icon IDI_VIEWER.
#
# The icon is drawn by a generator of ours, which runs on the build machine,
# so a cross build takes it from a native build directory: HM_NATIVE_BUILD_DIR
# (scripts/package-windows builds it there first).
enable_language(RC)
set(HM_NATIVE_BUILD_DIR "${PROJECT_SOURCE_DIR}/build" CACHE PATH
    "The native build whose generated icon the Windows resources take")

function(hm_add_windows_resources target description)
  cmake_parse_arguments(ARG "ICON" "" "" ${ARGN})
  set(HM_RC_NAME ${target})
  set(HM_RC_DESCRIPTION "${description}")
  string(REPLACE "." "," HM_RC_VERSION_COMMAS "${PROJECT_VERSION}.0")
  set(HM_RC_VERSION "${PROJECT_VERSION}")
  set(HM_RC_MANIFEST "${CMAKE_CURRENT_BINARY_DIR}/${target}.manifest")
  set(HM_RC_ICON_LINE "")
  if(ARG_ICON)
    set(icon "${HM_NATIVE_BUILD_DIR}/icons/hm-package-viewer.ico")
    if(NOT EXISTS "${icon}")
      message(FATAL_ERROR "${icon} is missing: build the native icons first "
                          "(./scripts/build default hm_icons), or set HM_NATIVE_BUILD_DIR")
    endif()
    set(HM_RC_ICON_LINE "IDI_VIEWER ICON \"${icon}\"")
  endif()
  configure_file(${PROJECT_SOURCE_DIR}/platform/windows/program.manifest.in
                 ${HM_RC_MANIFEST} @ONLY)
  configure_file(${PROJECT_SOURCE_DIR}/platform/windows/program.rc.in
                 ${CMAKE_CURRENT_BINARY_DIR}/${target}.rc @ONLY)
  target_sources(${target} PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/${target}.rc)
  # The script names the viewer's resources by their numbers in the core.
  hm_expose(${target} PRIVATE app)
endfunction()
