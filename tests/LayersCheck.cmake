# Checks that the engine's and the game's libraries include only their own
# headers and those of the libraries they link themselves: a header reached
# only through the links of a library linked in turn, or through a library
# that does not own it, is a layer crossed without the build saying so.
#
# Run as a script (cmake -P) with LIBRARIES set to a file of one line per
# library: "<name>|<folders, comma-separated>|<links, comma-separated>|<check:
# 1 or 0>". The headers of a library are the .h files of its folders (not of
# their subfolders), and a header's name belongs to one folder only, since
# includes name a header alone; every library of the file owns its headers,
# and those marked 1 have the quoted includes of their folders' sources
# checked. Fails with one line per include that crosses a layer.

cmake_minimum_required(VERSION 3.25)

file(STRINGS "${LIBRARIES}" rows)
foreach(row IN LISTS rows)
  string(REPLACE "|" ";" fields "${row}")
  list(GET fields 0 library)
  list(GET fields 1 folders)
  string(REPLACE "," ";" folders "${folders}")
  foreach(folder IN LISTS folders)
    file(GLOB headers RELATIVE "${folder}" "${folder}/*.h")
    foreach(header IN LISTS headers)
      if(DEFINED "owner_${header}")
        message(SEND_ERROR "${header}: a header of both ${folder_${header}} and ${folder}")
      endif()
      set("owner_${header}" "${library}")
      set("folder_${header}" "${folder}")
    endforeach()
  endforeach()
endforeach()

set(crossings 0)
foreach(row IN LISTS rows)
  string(REPLACE "|" ";" fields "${row}")
  list(GET fields 0 library)
  list(GET fields 1 folders)
  list(GET fields 2 links)
  list(GET fields 3 checked)
  if(NOT checked)
    continue()
  endif()
  string(REPLACE "," ";" folders "${folders}")
  string(REPLACE "," ";" links "${links}")
  set(sources "")
  foreach(folder IN LISTS folders)
    file(GLOB found "${folder}/*.h" "${folder}/*.cpp")
    list(APPEND sources ${found})
  endforeach()
  foreach(source IN LISTS sources)
    file(STRINGS "${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^[^\"]*\"([^\"]*)\".*$" "\\1" included "${line}")
      get_filename_component(name "${included}" NAME)
      if(NOT included STREQUAL name)
        message("${source}: includes ${included} by a path; name the header alone")
        math(EXPR crossings "${crossings} + 1")
        continue()
      endif()
      if(NOT DEFINED "owner_${name}")
        continue()
      endif()
      set(owner "${owner_${name}}")
      if(NOT owner STREQUAL library AND NOT owner IN_LIST links)
        message("${source}: includes ${name} of ${owner}, which ${library} does not link")
        math(EXPR crossings "${crossings} + 1")
      endif()
    endforeach()
  endforeach()
endforeach()

if(crossings GREATER 0)
  message(FATAL_ERROR "${crossings} includes cross a layer")
endif()
