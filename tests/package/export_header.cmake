# The installed console/export.h is the same whatever the warning flags of the build that
# made it: the library configured alone with none and with warnings as errors (which
# fail the deprecation check that GenerateExportHeader compiles) writes the same bytes as
# this build, and the header marks deprecation by itself for the compiler that reads it.
include(${CMAKE_CURRENT_LIST_DIR}/steps.cmake)
file(REMOVE_RECURSE ${work})
set(headers ${project_build}/console/include/console/export.h)
foreach(flags IN ITEMS "" "-Wall -Wextra -Werror -Werror=deprecated-declarations")
  list(LENGTH headers n)
  set(build ${work}/build${n})
  run_step("configuring the library with '${flags}'"
    ${CMAKE_COMMAND} -S ${source} -B ${build} -G Ninja -DCMAKE_CXX_COMPILER=${compiler}
      "-DCMAKE_CXX_FLAGS=${flags}" -DBUILD_SHARED_LIBS=${library_shared}
      -DCONSOLE_BUILD_PROGRAMS=OFF -DCONSOLE_BUILD_TOOLS=OFF -DCONSOLE_BUILD_MAN_PAGES=OFF
      -DCONSOLE_BUILD_TESTS=OFF -DCONSOLE_BUILD_BENCHMARKS=OFF -DCONSOLE_PACKAGING=OFF)
  list(APPEND headers ${build}/console/include/console/export.h)
endforeach()
list(GET headers 0 first)
file(READ ${first} expected)
foreach(header IN LISTS headers)
  file(READ ${header} text)
  if(NOT text STREQUAL expected)
    message(FATAL_ERROR "${header} differs from ${first}:\n${text}")
  endif()
endforeach()
if(NOT expected MATCHES "define CONSOLE_DEPRECATED __attribute__ \\(\\(__deprecated__\\)\\)")
  message(FATAL_ERROR "export.h gives no deprecation attribute:\n${expected}")
endif()

# Used, the attribute warns, and the warning is the consumer's to make an error.
file(WRITE ${work}/deprecated.cpp "#include <console/export.h>\nCONSOLE_DEPRECATED int old();\nint f() { return old(); }\n")
get_filename_component(include_dir ${first} DIRECTORY)
get_filename_component(include_dir ${include_dir} DIRECTORY)
execute_process(COMMAND ${compiler} -std=c++20 -fsyntax-only -Werror=deprecated-declarations -I${include_dir}
                  ${work}/deprecated.cpp
                RESULT_VARIABLE failed ERROR_VARIABLE errors)
if(NOT failed OR NOT errors MATCHES "deprecated")
  message(FATAL_ERROR "a call of a CONSOLE_DEPRECATED function compiles without its warning (${failed}):\n${errors}")
endif()
