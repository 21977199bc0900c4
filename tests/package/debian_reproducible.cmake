# The Debian packages built a second time, by the same command in another directory and
# without their tests (DEB_BUILD_OPTIONS=nocheck), are the same bytes as those of
# package.debian_build: nothing of the build directory's path, and nothing of the test
# build, reaches a package.
include(${CMAKE_CURRENT_LIST_DIR}/steps.cmake)
file(REMOVE_RECURSE ${work})
set(ENV{DEB_BUILD_OPTIONS} nocheck)
run_step("scripts/build-debian-packages, nocheck" ${source}/scripts/build-debian-packages ${work}/elsewhere)
file(GLOB first RELATIVE ${debian_build} ${debian_build}/*.deb)
file(GLOB second RELATIVE ${work}/elsewhere ${work}/elsewhere/*.deb)
if(NOT first OR NOT first STREQUAL second)
  message(FATAL_ERROR "the two builds made different packages: '${first}' and '${second}'")
endif()
set(differing "")
foreach(deb IN LISTS first)
  file(SHA256 ${debian_build}/${deb} one)
  file(SHA256 ${work}/elsewhere/${deb} other)
  if(NOT one STREQUAL other)
    list(APPEND differing ${deb})
  endif()
endforeach()
if(differing)
  message(FATAL_ERROR "built in two directories, these packages differ: ${differing}")
endif()
