# An installed prefix moved elsewhere keeps working: the programs find the library from
# their own place, and pkg-config finds the headers from the moved file's place.
include(${CMAKE_CURRENT_LIST_DIR}/steps.cmake)
file(REMOVE_RECURSE ${work})
install_project(${work}/x/y)
file(RENAME ${work}/x ${work}/moved)
set(prefix ${work}/moved/y)

foreach(program IN LISTS programs)
  expect_library_from(${prefix}/${programs_dir}/${program} ${prefix}/${libdir})
endforeach()
expect_library_from(${prefix}/bin/real6 ${prefix}/${libdir})
expect_run(${prefix}/${programs_dir}/addition "2\n3\n\n" "введите 2 числа a,b\r\na=b=d=5\r\n" 0)
# The command finds the programs from its own moved place.
expect_run("${prefix}/bin/console-exercises;addition" "2\n3\n\n" "введите 2 числа a,b\r\na=b=d=5\r\n" 0)

require_tool(pkg-config "${pkg_config}")
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env PKG_CONFIG_LIBDIR=${prefix}/${libdir}/pkgconfig
    ${pkg_config} --variable=includedir console
  OUTPUT_VARIABLE includedir OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT EXISTS "${includedir}/console/console.h")
  message(FATAL_ERROR "pkg-config's includedir '${includedir}' holds no console/console.h")
endif()
