# The Debian packages are reproducible: reprotest (Debian's) builds them twice from a copy
# of the sources, by scripts/build-debian-packages, the second time with everything it
# can vary varied (the environment, the build path, the kernel's name and version, address
# randomisation, the number of processors, the time, the order of the files in a
# directory, the host and domain name, the home directory, the locale, the command path,
# the time zone and the umask), and compares the packages byte for byte. Only the user
# and group stay, which need a second account to build as (and, on a machine without
# FUSE or without root, the file order or the host name). (Both builds leave the suite
# out, DEB_BUILD_OPTIONS=nocheck, which changes nothing that is installed: the tests
# install nothing.)
include(${CMAKE_CURRENT_LIST_DIR}/steps.cmake)
require_tool(reprotest "${reprotest}")
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work}/source)
# The sources as scripts/build-debian-packages takes them, without the build trees.
run_step("copying the sources"
  sh -c "cd '${source}' && tar --exclude='./build*' --exclude=./.git --exclude=./.cache --exclude=node_modules -cf - . | (cd '${work}/source' && tar -xf -)")
# What this machine cannot vary is left out, and said: the file order needs FUSE, the host
# name a namespace of its own, which only root gets without sudo.
set(vary -user_group)
if(NOT EXISTS /dev/fuse)
  list(APPEND vary -fileordering)
endif()
execute_process(COMMAND id -u OUTPUT_VARIABLE user OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT user STREQUAL "0")
  list(APPEND vary -domain_host)
endif()
string(JOIN "," vary ${vary})
message("reprotest --vary=${vary}")
# The packages go to build-deb/ inside the copy, which the script leaves out of the
# sources it builds from.
run_step("reprotest"
  ${reprotest} --vary=${vary} --min-cpus=2 --source-root ${work}/source --store-dir ${work}/store
    "DEB_BUILD_OPTIONS='nocheck parallel=2' scripts/build-debian-packages build-deb" "build-deb/*.deb")
file(GLOB built ${work}/store/control/source-root/build-deb/*.deb)
if(NOT built)
  message(FATAL_ERROR "reprotest compared no packages")
endif()
