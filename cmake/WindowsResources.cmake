# The Windows programs' resources: the project's icon (drawn by
# cmake/windows/draw_icon.py when configuring), an application manifest and the
# version information from the project's version.
#
#   ombrin_windows_resources(<target> <description>)
#
# compiles them into the program <target>; nothing on other systems.
if(NOT WIN32)
  function(ombrin_windows_resources target description)
  endfunction()
  return()
endif()

enable_language(RC)
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(_ombrin_icon_script "${CMAKE_CURRENT_LIST_DIR}/windows/draw_icon.py")
set(OMBRIN_ICON "${CMAKE_BINARY_DIR}/windows/Ombrin.ico")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${_ombrin_icon_script}")
if(NOT EXISTS "${OMBRIN_ICON}" OR "${_ombrin_icon_script}" IS_NEWER_THAN "${OMBRIN_ICON}")
  file(MAKE_DIRECTORY "${CMAKE_BINARY_DIR}/windows")
  execute_process(COMMAND "${Python3_EXECUTABLE}" "${_ombrin_icon_script}" "${OMBRIN_ICON}" RESULT_VARIABLE _status)
  if(NOT _status EQUAL 0)
    message(FATAL_ERROR "Drawing the icon failed: ${_status}")
  endif()
endif()

function(ombrin_windows_resources target description)
  set(OMBRIN_RESOURCE_NAME "${target}")
  set(OMBRIN_RESOURCE_DESCRIPTION "${description}")
  set(OMBRIN_RESOURCE_VERSION "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}.0")
  set(OMBRIN_RESOURCE_ICON "${OMBRIN_ICON}")
  set(OMBRIN_RESOURCE_MANIFEST "${CMAKE_CURRENT_BINARY_DIR}/${target}.manifest")
  configure_file("${CMAKE_SOURCE_DIR}/cmake/windows/program.manifest.in" "${OMBRIN_RESOURCE_MANIFEST}" @ONLY)
  set(rc "${CMAKE_CURRENT_BINARY_DIR}/${target}.rc")
  configure_file("${CMAKE_SOURCE_DIR}/cmake/windows/program.rc.in" "${rc}" @ONLY)
  target_sources(${target} PRIVATE "${rc}")
  # windres does not list the files the script names: a new icon or manifest compiles it again.
  set_source_files_properties("${rc}" PROPERTIES OBJECT_DEPENDS "${OMBRIN_ICON};${OMBRIN_RESOURCE_MANIFEST}")
endfunction()
