# The three Debian packages as scripts/build-debian-packages made them: their fields, the
# library's shlibs and symbols files and ldconfig trigger, what each holds and what none
# may hold, the licence in each, the version of debian/changelog; then installed into a
# scratch root, the programs run through console-exercises, and purged without a trace.
include(${CMAKE_CURRENT_LIST_DIR}/steps.cmake)
require_tool(dpkg-deb "${dpkg_deb}")
require_tool(dpkg "${dpkg}")
set(debs ${debian_build})
file(REMOVE_RECURSE ${work})
string(REGEX MATCH "^[0-9]+" soversion ${version})

execute_process(COMMAND dpkg-parsechangelog -l ${source}/debian/changelog -S Version
                OUTPUT_VARIABLE changelog_version OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT changelog_version MATCHES "^${version}-[0-9]+$")
  message(FATAL_ERROR "debian/changelog is at ${changelog_version}, the project at ${version}")
endif()
set(packages libconsole${soversion} libconsole-dev console-exercises)
foreach(package IN LISTS packages)
  set(deb_${package} ${debs}/${package}_${changelog_version}_${architecture}.deb)
  if(NOT EXISTS ${deb_${package}})
    message(FATAL_ERROR "no ${deb_${package}}")
  endif()
endforeach()

function(expect_field package field pattern)
  execute_process(COMMAND ${dpkg_deb} --field ${deb_${package}} ${field} OUTPUT_VARIABLE value
                  OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT value MATCHES "${pattern}")
    message(FATAL_ERROR "${package}: ${field} is '${value}', which does not match ${pattern}")
  endif()
endfunction()
function(expect_control_file package file pattern)
  execute_process(COMMAND ${dpkg_deb} --info ${deb_${package}} ${file} OUTPUT_VARIABLE value)
  if(NOT value MATCHES "${pattern}")
    message(FATAL_ERROR "${package}: its ${file} is '${value}', which does not match ${pattern}")
  endif()
endfunction()
expect_field(libconsole${soversion} Section "^libs$")
expect_field(libconsole${soversion} Multi-Arch "^same$")
expect_field(libconsole${soversion} Depends "(^|, )libc6( |,|$)")
expect_control_file(libconsole${soversion} shlibs "^libconsole ${soversion} libconsole${soversion} \\(>= ${version}\\)")
expect_control_file(libconsole${soversion} triggers "activate-noawait ldconfig")
expect_control_file(libconsole${soversion} symbols "^libconsole\\.so\\.${soversion} libconsole${soversion} #MINVER#\n")
expect_field(libconsole-dev Section "^libdevel$")
expect_field(libconsole-dev Depends "(^|, )libconsole${soversion} \\(= ${changelog_version}\\)")
expect_field(console-exercises Section "^education$")
expect_field(console-exercises Depends "(^|, )libconsole${soversion} \\(>= ${version}\\)")

# A package's listing: one entry per line, "path" or "path -> target".
function(listing_of package out)
  execute_process(COMMAND ${dpkg_deb} --contents ${deb_${package}} OUTPUT_VARIABLE listing)
  string(REGEX REPLACE "[^\n]* \\./" "" listing "${listing}")
  string(REPLACE "\n" ";" listing "${listing}")
  set(${out} "${listing}" PARENT_SCOPE)
endfunction()
function(expect_entries package)
  listing_of(${package} listing)
  foreach(entry IN LISTS ARGN)
    if(NOT entry IN_LIST listing)
      message(FATAL_ERROR "${package} lacks ${entry}; it holds:\n${listing}")
    endif()
  endforeach()
endfunction()
set(multiarch_libdir usr/lib/${multiarch})
expect_entries(libconsole${soversion}
  ${multiarch_libdir}/libconsole.so.${version}
  "${multiarch_libdir}/libconsole.so.${soversion} -> libconsole.so.${version}")
expect_entries(libconsole-dev
  "${multiarch_libdir}/libconsole.so -> libconsole.so.${soversion}"
  usr/include/console/console.h
  usr/include/console/export.h
  ${multiarch_libdir}/cmake/console/console-config.cmake
  ${multiarch_libdir}/cmake/console/console-config-version.cmake
  ${multiarch_libdir}/pkgconfig/console.pc
  usr/share/doc/libconsole-dev/examples/hello/hello.cpp)
set(program_entries usr/bin/console-exercises usr/bin/real6
  usr/share/man/man1/console-exercises.1.gz usr/share/man/ru/man1/console-exercises.1.gz
  usr/share/man/man1/real6.1.gz
  usr/share/doc/console-exercises/README.md.gz usr/share/doc/console-exercises/README.ru.md.gz)
foreach(program IN LISTS programs)
  list(APPEND program_entries usr/libexec/console-exercises/${program})
endforeach()
expect_entries(console-exercises ${program_entries})

foreach(package IN LISTS packages)
  expect_entries(${package} usr/share/doc/${package}/copyright
    usr/share/doc/${package}/changelog.Debian.gz usr/share/doc/${package}/changelog.gz)
  listing_of(${package} listing)
  # Only the one command and the tool go into the command path; the library only into
  # the multiarch directory.
  foreach(entry IN LISTS listing)
    if(entry MATCHES "^usr/bin/." AND NOT entry MATCHES "^usr/bin/(console-exercises|real6)$"
       OR entry MATCHES "^usr/lib/libconsole")
      message(FATAL_ERROR "${package} holds ${entry}")
    endif()
  endforeach()
  file(MAKE_DIRECTORY ${work}/unpacked/${package})
  run_step("unpacking ${package}" ${dpkg_deb} -x ${deb_${package}} ${work}/unpacked/${package})
  file(READ ${work}/unpacked/${package}/usr/share/doc/${package}/copyright copyright)
  if(NOT copyright MATCHES "License: Expat" OR NOT copyright MATCHES "Permission is hereby granted")
    message(FATAL_ERROR "${package}'s copyright file lacks the licence")
  endif()
endforeach()

# Installed with dpkg into a root of its own, which the machine's own packages do not
# see; dpkg --force-depends: the C and C++ run-time libraries are the machine's.
set(root ${work}/root)
file(REMOVE_RECURSE ${root})
file(MAKE_DIRECTORY ${root}/var/lib/dpkg/updates ${root}/var/lib/dpkg/info)
file(TOUCH ${root}/var/lib/dpkg/status)
set(dpkg_in_root ${dpkg} --root=${root} --force-depends --force-not-root --log=${work}/dpkg.log)
run_step("installing" ${dpkg_in_root} --install ${deb_libconsole${soversion}} ${deb_libconsole-dev}
  ${deb_console-exercises})
set(command ${root}/usr/bin/console-exercises)
# The packaged programs have no RUNPATH: in the scratch root, the loader is told where the
# library is, as the system's own directory would be.
set(ENV{LD_LIBRARY_PATH} ${root}/${multiarch_libdir})
# The packages hold the shared library, whatever this build made.
set(library_shared ON)
expect_library_from(${root}/usr/libexec/console-exercises/quadratic ${root}/${multiarch_libdir})
expect_run("${command};hypotenuse" "3\n4\n\n" "Введите s и d:\r\ns=d=g= 5.0000000000E+00\r\n" 0)
# A run-time error's report and exit code pass through the command unchanged.
line_holding(${source}/exercises/formula/hypotenuse/hypotenuse.cpp "read_line(input_stream, s)" line)
location_of_line(${line} at)
expect_run("${command};hypotenuse" "1.0\n" "Введите s и d:\r\ns=Runtime error 106 at ${at}.\r\n" 106)
# pkg-config on the installed file: the include and library directories are the
# system's, written as such, so pkg-config leaves both out and only the library remains.
require_tool(pkg-config "${pkg_config}")
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env PKG_CONFIG_LIBDIR=${root}/${multiarch_libdir}/pkgconfig
    ${pkg_config} --cflags --libs console
  OUTPUT_VARIABLE flags RESULT_VARIABLE failed OUTPUT_STRIP_TRAILING_WHITESPACE)
set(directories "")
foreach(variable IN ITEMS includedir libdir)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env PKG_CONFIG_LIBDIR=${root}/${multiarch_libdir}/pkgconfig
      ${pkg_config} --variable=${variable} console
    OUTPUT_VARIABLE directory OUTPUT_STRIP_TRAILING_WHITESPACE)
  list(APPEND directories "${directory}")
endforeach()
if(failed OR NOT flags STREQUAL "-lconsole" OR NOT directories STREQUAL "/usr/include;/${multiarch_libdir}")
  message(FATAL_ERROR "pkg-config gives the flags '${flags}' (${failed}) and the directories '${directories}'")
endif()
run_step("purging" ${dpkg_in_root} --purge libconsole${soversion} libconsole-dev console-exercises)
file(GLOB_RECURSE left LIST_DIRECTORIES false RELATIVE ${root} ${root}/usr/*)
if(left)
  message(FATAL_ERROR "purging left ${left}")
endif()
