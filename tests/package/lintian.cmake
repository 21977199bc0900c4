# lintian on every package that scripts/build-debian-packages made, at its pedantic level
# and with its informational and experimental tags: not one tag (an override in debian/
# says why where one is accepted).
include(${CMAKE_CURRENT_LIST_DIR}/steps.cmake)
file(GLOB debs ${debian_build}/*.deb)
if(NOT debs)
  message(FATAL_ERROR "no packages in ${debian_build}")
endif()
execute_process(COMMAND ${lintian} --pedantic --display-info --display-experimental
    --fail-on error,warning,info,pedantic,experimental ${debs}
  RESULT_VARIABLE failed OUTPUT_VARIABLE out ERROR_VARIABLE out)
message("${out}")
if(failed)
  message(FATAL_ERROR "lintian (${failed}) finds faults in the packages")
endif()
