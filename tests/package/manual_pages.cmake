# The manual pages format without a warning, and every program is described by the page
# of console-exercises, in English and in Russian.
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
endforeach()

# The English page has a section for every program, the Russian one an entry in its list.
list(GET pages 0 english)
list(GET pages 2 russian)
file(STRINGS ${english} sections REGEX "^\\.SS ")
file(STRINGS ${russian} entries REGEX "^\\.B ")
foreach(program IN LISTS programs)
  if(NOT ".SS ${program}" IN_LIST sections)
    message(FATAL_ERROR "${english} has no section on ${program}")
  endif()
  if(NOT ".B ${program}" IN_LIST entries)
    message(FATAL_ERROR "${russian} does not list ${program}")
  endif()
endforeach()
