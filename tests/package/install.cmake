# The project installed into the prefix that the example tests build against.
include(${CMAKE_CURRENT_LIST_DIR}/steps.cmake)
install_project(${prefix})
# The documents beside the programs, in English and in Russian (installed with the
# project's own packaging; the Debian packages install them with debhelper instead).
if(NOT packaging)
  return()
endif()
foreach(document IN ITEMS README.md README.ru.md CHANGELOG.md LICENSE examples/hello/hello.cpp)
  if(NOT EXISTS ${prefix}/share/doc/console-exercises/${document})
    message(FATAL_ERROR "the install lacks share/doc/console-exercises/${document}")
  endif()
endforeach()
