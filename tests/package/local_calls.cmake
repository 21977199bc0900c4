# The installed library calls its own functions directly, never through its procedure
# linkage table: each such hop is an indirect jump on a hot path (real_sub into the
# addition) and would let another library interpose the library's own names.
include(${CMAKE_CURRENT_LIST_DIR}/steps.cmake)
require_tool(objdump "${objdump}")
file(GLOB library ${prefix}/${libdir}/libconsole.so.*.*)
execute_process(COMMAND ${objdump} -d -C --no-show-raw-insn ${library}
                OUTPUT_VARIABLE code RESULT_VARIABLE failed)
if(failed OR NOT code MATCHES "console::")
  message(FATAL_ERROR "objdump could not read ${library}")
endif()
string(REGEX MATCHALL "call[^\n]*<console::[^\n]*@plt>" hops "${code}")
if(hops)
  list(JOIN hops "\n" hops)
  message(FATAL_ERROR "${library} calls its own functions through the linkage table:\n${hops}")
endif()
