# The Debian packages are reproducible: reprotest (Debian's) builds them twice from a copy
# of the sources, by scripts/build-debian-packages, the second time with everything it
# can vary varied (the environment, the build path, the kernel's name and version, address
# randomisation, the number of processors, the time, the order of the files in a
# directory, the host and domain name, the home directory, the locale, the command path,
# the time zone and the umask), and compares the packages byte for byte. Only the user
# and group stay, which need a second account to build as. (Both builds leave the suite
# out, DEB_BUILD_OPTIONS=nocheck, which changes nothing that is installed: the tests
# install nothing.)
include(${CMAKE_CURRENT_LIST_DIR}/steps.cmake)
require_tool(reprotest "${reprotest}")
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work}/source)
# The sources as scripts/build-debian-packages takes them, without the build trees.
run_step("copying the sources"
  sh -c "cd '${source}' && tar --exclude='./build*' --exclude=./.git --exclude=./.cache --exclude=node_modules -cf - . | (cd '${work}/source' && tar -xf -)")
run_step("reprotest"
  ${reprotest} --vary=-user_group --min-cpus=2 --source-root ${work}/source --store-dir ${work}/store
    "DEB_BUILD_OPTIONS='nocheck parallel=2' scripts/build-debian-packages out" "out/*.deb")
file(GLOB built ${work}/store/control/source-root/out/*.deb)
if(NOT built)
  message(FATAL_ERROR "reprotest compared no packages")
endif()
