# abidiff of the baseline and the built library. Additions pass (--no-added-syms); any
# other difference fails while the SONAME is the baseline's.
if(NOT abidiff)
  message(FATAL_ERROR "abidiff is missing; scripts/bootstrap installs it (abigail-tools)")
endif()
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work})
execute_process(COMMAND ${dump} ${library} ${export_header} ${work}/current.abi
  RESULT_VARIABLE failed ERROR_VARIABLE error)
if(failed)
  message(FATAL_ERROR "abidw failed (${failed}): ${error}")
endif()

function(soname_of file out)
  file(STRINGS ${file} corpus REGEX "<abi-corpus " LIMIT_COUNT 1)
  string(REGEX MATCH "soname='([^']*)'" found "${corpus}")
  set(${out} "${CMAKE_MATCH_1}" PARENT_SCOPE)
endfunction()
soname_of(${baseline} old_soname)
soname_of(${work}/current.abi new_soname)
if(NOT old_soname STREQUAL new_soname)
  message("The SONAME changed from ${old_soname} to ${new_soname}: a new baseline is due "
          "(scripts/update-abi-baseline).")
  return()
endif()

execute_process(COMMAND ${abidiff} --no-added-syms ${baseline} ${work}/current.abi
  RESULT_VARIABLE status OUTPUT_VARIABLE report ERROR_VARIABLE report)
# abidiff's status: bit 1 an error, 2 a usage error, 4 an ABI change, 8 an incompatible one.
if(NOT status EQUAL 0)
  message(FATAL_ERROR "The ABI of ${new_soname} differs from abi/libconsole.abi (abidiff "
    "status ${status}):\n${report}\nA break needs a new major version (and so a new SONAME) "
    "in the top CMakeLists.txt; a meant change, a new baseline: scripts/update-abi-baseline.")
endif()
