# A consumer compiled for a language level below C++20 is stopped by the headers' own
# #error, which names what they need, not by the first C++20 construct in them.
include(${CMAKE_CURRENT_LIST_DIR}/steps.cmake)
file(REMOVE_RECURSE ${work})
file(WRITE ${work}/old.cpp "#include <console/console.h>\nint main() { return 0; }\n")
execute_process(COMMAND ${compiler} -std=c++17 -I${prefix}/include -c ${work}/old.cpp -o ${work}/old.o
  RESULT_VARIABLE failed ERROR_VARIABLE errors)
string(REGEX MATCHALL "error: [^\n]*" first "${errors}")
list(GET first 0 first)
if(NOT failed OR NOT first MATCHES "the console library needs C\\+\\+20 or later")
  message(FATAL_ERROR "compiled for C++17 (${failed}), the first error is '${first}':\n${errors}")
endif()
