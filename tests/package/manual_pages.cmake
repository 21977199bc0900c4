# The manual pages format without a warning, and every program is described: by a page
# of its own or by a section of the exercises' page.
include(${CMAKE_CURRENT_LIST_DIR}/steps.cmake)
require_tool(man "${man}")
string(REPLACE "," ";" pages "${pages}")
foreach(page IN LISTS pages)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C.UTF-8 MANWIDTH=80 ${man} --warnings -E UTF-8 -l ${page}
    OUTPUT_QUIET ERROR_VARIABLE warnings RESULT_VARIABLE failed)
  if(failed OR NOT warnings STREQUAL "")
    message(FATAL_ERROR "man ${page} (${failed}):\n${warnings}")
  endif()
  get_filename_component(name ${page} NAME_WE)
  get_filename_component(directory ${page} DIRECTORY)
  list(APPEND page_names ${name})
endforeach()

file(STRINGS ${directory}/console-exercises.1 sections REGEX "^\\.SS ")
foreach(program IN LISTS programs)
  if(NOT program IN_LIST page_names AND NOT ".SS ${program}" IN_LIST sections)
    message(FATAL_ERROR "no manual page describes ${program}")
  endif()
endforeach()
