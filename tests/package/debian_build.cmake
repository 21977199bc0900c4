# The Debian packages, built by the project's own command into the work directory, for
# the tests that check them and run lintian on them. Built without their own run of the
# test suite (DEB_BUILD_OPTIONS=nocheck): this suite is that run, and a second one inside
# it would only double its time; scripts/check-debian-install, which CI runs, builds them
# with it. The build takes the job count that DEB_BUILD_OPTIONS gives (parallel=2), as
# its record of the build (.buildinfo) shows, rather than one of its own.
include(${CMAKE_CURRENT_LIST_DIR}/steps.cmake)
require_tool(dpkg-buildpackage "${dpkg_buildpackage}")
require_tool(dh "${dh}")
file(REMOVE_RECURSE ${work})
set(ENV{DEB_BUILD_OPTIONS} "nocheck parallel=2")
run_step("scripts/build-debian-packages" ${source}/scripts/build-debian-packages ${work})
file(GLOB buildinfo ${work}/*.buildinfo)
file(STRINGS "${buildinfo}" options REGEX "^ DEB_BUILD_OPTIONS=")
if(NOT options STREQUAL " DEB_BUILD_OPTIONS=\"nocheck parallel=2\"")
  message(FATAL_ERROR "DEB_BUILD_OPTIONS=\"nocheck parallel=2\" was built as '${options}' (${buildinfo})")
endif()
