# A consumer project with FetchContent from this checkout (tests/package/consumer), with
# the library static (BUILD_SHARED_LIBS unset, as a parent leaves it by default) or shared,
# for the language level `standard`: it gets console::console and nothing else of the
# project, its hello runs, and its sources and the library's are compiled for that level
# (the library asks for C++20 as a minimum, never for exactly C++20). With `parent_name`
# the consumer's project has that name (this project's own: it is still not the top-level
# one); with `tools` ON it asks for the real6 tool, which it then gets as console::real6
# beside its own target real6, and which runs.
include(${CMAKE_CURRENT_LIST_DIR}/steps.cmake)
file(REMOVE_RECURSE ${work})
set(options -DCONSOLE_SOURCE=${source} -DCMAKE_CXX_STANDARD=${standard})
if(DEFINED shared)
  list(APPEND options -DBUILD_SHARED_LIBS=${shared})
endif()
if(DEFINED parent_name)
  list(APPEND options -DCONSUMER_NAME=${parent_name})
endif()
set(foreign_targets quadratic console-exercises manual_pages unit_tests)
set(expected_installed "bin/hello;bin/language_level")
if(tools)
  list(APPEND options -DCONSOLE_BUILD_TOOLS=ON)
  set(expected_installed "bin/hello;bin/language_level;bin/real6")
else()
  list(APPEND foreign_targets console_real6)
endif()
run_step("configuring the consumer"
  ${CMAKE_COMMAND} -S ${CMAKE_CURRENT_LIST_DIR}/consumer -B ${work}/build -G Ninja
    -DCMAKE_CXX_COMPILER=${compiler} "-DCMAKE_CXX_FLAGS=${cxx_flags}"
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_EXPORT_COMPILE_COMMANDS=ON ${options})
run_step("building the consumer" ${CMAKE_COMMAND} --build ${work}/build)

# Nothing of the project but the library: no other target was built, nothing of it is
# installed with the consumer, and no CPack configuration was written for it.
if(EXISTS ${work}/build/CPackConfig.cmake)
  message(FATAL_ERROR "the console project set up CPack in the consumer's build")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${work}/build --target help OUTPUT_VARIABLE targets)
foreach(foreign IN LISTS foreign_targets)
  if(targets MATCHES "(^|\n)${foreign}:")
    message(FATAL_ERROR "the consumer's build has the target ${foreign}")
  endif()
endforeach()
run_step("installing the consumer" ${CMAKE_COMMAND} --install ${work}/build --prefix ${work}/prefix)
file(GLOB_RECURSE installed RELATIVE ${work}/prefix ${work}/prefix/*)
list(SORT installed)
if(NOT installed STREQUAL expected_installed)
  message(FATAL_ERROR "installing the consumer installed ${installed}")
endif()
if(tools)
  # The tool is the file real6 in the library's own build folder, not the consumer's target.
  set(real6 ${work}/build/_deps/console-build/bin/real6)
  execute_process(COMMAND ${real6} add 810000000000 810000000000 OUTPUT_VARIABLE sum RESULT_VARIABLE failed)
  if(failed OR NOT sum STREQUAL "820000000000\n")
    message(FATAL_ERROR "the consumer's real6 tool (${failed}) adds 1 and 1 as '${sum}'")
  endif()
endif()

set(hello ${work}/build/hello)
execute_process(COMMAND ${ldd} ${hello} OUTPUT_VARIABLE linked)
if(shared AND NOT linked MATCHES "libconsole\\.so" OR NOT shared AND linked MATCHES "libconsole")
  message(FATAL_ERROR "hello (shared: '${shared}') links:\n${linked}")
endif()
expect_run(${hello} "2\n\n" "Здравствуйте! Введите целое число\r\nn=n*n=4\r\nкорень из n= 1.4142135624E+00\r\n" 0)

execute_process(COMMAND ${work}/build/language_level OUTPUT_VARIABLE level OUTPUT_STRIP_TRAILING_WHITESPACE)
# The values of __cplusplus: 202002 is C++20; a later level is more (g++ 12 gives 202100
# for -std=c++23).
if(standard GREATER 20 AND NOT level GREATER 202002 OR standard EQUAL 20 AND NOT level EQUAL 202002)
  message(FATAL_ERROR "compiled as ${level} where C++${standard} was asked for")
endif()

# The library's own sources at the consumer's level, which older compilers spell by its
# draft name (clang 14: -std=gnu++2b for C++23).
set(draft_names_20 2a)
set(draft_names_23 2b)
set(level_names "${standard}")
if(DEFINED draft_names_${standard})
  string(APPEND level_names "|${draft_names_${standard}}")
endif()
file(READ ${work}/build/compile_commands.json commands)
string(JSON count LENGTH "${commands}")
math(EXPR last "${count} - 1")
set(library_sources 0)
foreach(i RANGE ${last})
  string(JSON file GET "${commands}" ${i} file)
  if(NOT file MATCHES "/console/src/")
    continue()
  endif()
  math(EXPR library_sources "${library_sources} + 1")
  string(JSON command GET "${commands}" ${i} command)
  if(NOT command MATCHES "-std=(c|gnu)\\+\\+(${level_names})( |$)")
    message(FATAL_ERROR "${file} is compiled as\n${command}\nwhere the consumer asked for C++${standard}")
  endif()
endforeach()
if(library_sources EQUAL 0)
  message(FATAL_ERROR "the consumer's build compiles no source of the library")
endif()
