# The Debian packages, built by the project's own command into the work directory, for
# the tests that check them and run lintian on them.
include(${CMAKE_CURRENT_LIST_DIR}/steps.cmake)
require_tool(dpkg-buildpackage "${dpkg_buildpackage}")
require_tool(dh "${dh}")
file(REMOVE_RECURSE ${work})
run_step("scripts/build-debian-packages" ${source}/scripts/build-debian-packages ${work})
