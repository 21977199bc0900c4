# The Debian package, made with cpack from the project's build: its control fields, that
# it holds every program, the library and its package files, and a manual page for every
# program, and that the programs run from wherever its contents are unpacked.
include(${CMAKE_CURRENT_LIST_DIR}/steps.cmake)
require_tool(dpkg-deb "${dpkg_deb}")
file(REMOVE_RECURSE ${work})
run_step("cpack" ${cpack} -G DEB -B ${work} --config ${project_build}/CPackConfig.cmake)
file(GLOB deb ${work}/*.deb)
list(LENGTH deb count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "cpack made ${count} packages: ${deb}")
endif()

function(expect_field field pattern)
  execute_process(COMMAND ${dpkg_deb} --field ${deb} ${field} OUTPUT_VARIABLE value
                  OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT value MATCHES "${pattern}")
    message(FATAL_ERROR "${field} is '${value}', which does not match ${pattern}")
  endif()
endfunction()
expect_field(Package "^console-exercises$")
expect_field(Version "^${version}-1$")
expect_field(Section "^education$")
expect_field(Depends "(^|, )libc6( |,|$)")
string(REGEX MATCH "^[0-9]+" soversion ${version})
execute_process(COMMAND ${dpkg_deb} --info ${deb} shlibs OUTPUT_VARIABLE shlibs)
if(NOT shlibs MATCHES "^libconsole ${soversion} console-exercises")
  message(FATAL_ERROR "the package's shlibs entry is '${shlibs}'")
endif()

# The listing: one line per entry, "./path" or "./path -> target" at its end.
execute_process(COMMAND ${dpkg_deb} --contents ${deb} OUTPUT_VARIABLE listing)
string(REGEX REPLACE "[^\n]* \\./" "" listing "${listing}")
string(REPLACE "\n" ";" listing "${listing}")
set(expected
  usr/${libdir}/libconsole.so.${version}
  "usr/${libdir}/libconsole.so.${soversion} -> libconsole.so.${version}"
  usr/include/console/console.h
  usr/${libdir}/cmake/console/console-config.cmake
  usr/${libdir}/cmake/console/console-config-version.cmake
  usr/${libdir}/pkgconfig/console.pc
  usr/share/man/man1/console-exercises.1.gz
  usr/share/man/man1/real6.1.gz
  usr/share/doc/console-exercises/examples/hello/hello.cpp)
foreach(program IN LISTS programs)
  list(APPEND expected usr/bin/${program})
  if(NOT program STREQUAL "real6")
    list(APPEND expected "usr/share/man/man1/${program}.1.gz -> console-exercises.1.gz")
  endif()
endforeach()
foreach(entry IN LISTS expected)
  if(NOT entry IN_LIST listing)
    message(FATAL_ERROR "the package lacks ${entry}")
  endif()
endforeach()

run_step("unpacking" ${dpkg_deb} -x ${deb} ${work}/root)
expect_library_from(${work}/root/usr/bin/quadratic ${work}/root/usr/${libdir})
expect_run(${work}/root/usr/bin/hypotenuse "3\n4\n\n" "Введите s и d:\r\ns=d=g= 5.0000000000E+00\r\n" 0)
