# Builds examples/hello against the installed prefix, the way its users would (way=cmake:
# find_package; way=pkg-config: the compiler with pkg-config's flags), and runs it.
include(${CMAKE_CURRENT_LIST_DIR}/steps.cmake)
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work})

if(way STREQUAL "cmake")
  # The README shows the example whole; it must be the one that is built.
  file(READ ${readme} guide)
  file(READ ${example}/hello.cpp source)
  string(FIND "${guide}" "```cpp\n${source}```" shown)
  if(shown LESS 0)
    message(FATAL_ERROR "the README's example differs from ${example}/hello.cpp")
  endif()
  run_step("configuring the example"
    ${CMAKE_COMMAND} -S ${example} -B ${work}/build -G Ninja -DCMAKE_PREFIX_PATH=${prefix}
      -DCMAKE_CXX_COMPILER=${compiler} "-DCMAKE_CXX_FLAGS=${cxx_flags}"
      "-DCMAKE_EXE_LINKER_FLAGS=${linker_flags}")
  # The package must be the one in the prefix, not one installed elsewhere on the machine.
  file(STRINGS ${work}/build/CMakeCache.txt found REGEX "^console_DIR:")
  if(NOT found STREQUAL "console_DIR:PATH=${prefix}/${libdir}/cmake/console")
    message(FATAL_ERROR "the example found the package at ${found}")
  endif()
  run_step("building the example" ${CMAKE_COMMAND} --build ${work}/build)
  set(hello ${work}/build/hello)
else()
  require_tool(pkg-config "${pkg_config}")
  # PKG_CONFIG_LIBDIR in place of the default search path: only the prefix is seen.
  set(query ${CMAKE_COMMAND} -E env PKG_CONFIG_LIBDIR=${prefix}/${libdir}/pkgconfig ${pkg_config})
  execute_process(COMMAND ${query} --cflags --libs console
                  OUTPUT_VARIABLE flags RESULT_VARIABLE failed ERROR_VARIABLE error)
  if(failed)
    message(FATAL_ERROR "pkg-config does not know console: ${error}")
  endif()
  # The language level is the consumer's: a -std here would override theirs.
  if(flags MATCHES "-std=")
    message(FATAL_ERROR "pkg-config's flags set a language level: ${flags}")
  endif()
  separate_arguments(flags UNIX_COMMAND "${flags}")
  separate_arguments(own_flags UNIX_COMMAND "${cxx_flags} ${linker_flags}")
  set(hello ${work}/hello)
  run_step("compiling the example with pkg-config's flags"
    ${compiler} -std=c++20 ${own_flags} ${example}/hello.cpp -o ${hello} ${flags}
      -Wl,-rpath,${prefix}/${libdir})
endif()

expect_library_from(${hello} ${prefix}/${libdir})
set(greeting "Здравствуйте! Введите целое число\r\n")
expect_run(${hello} "2\n\n" "${greeting}n=n*n=4\r\nкорень из n= 1.4142135624E+00\r\n" 0)
# A run-time error names the example's own source line of the failing call.
line_holding(${example}/hello.cpp "real_sqrt(" line)
location_of_line(${line} at)
expect_run(${hello} "-4\n" "${greeting}n=n*n=16\r\nRuntime error 207 at ${at}.\r\n" 207)
