# The project installed into the prefix that the example tests build against.
include(${CMAKE_CURRENT_LIST_DIR}/steps.cmake)
install_project(${prefix})
