# A statement given an item or a variable of a type it does not take stops the compiler
# with one error that says what it takes, not a cascade from inside the statement.
#   cmake -Dcompiler=<c++> -Dinclude_dirs=<dir|dir> -Dwork=<folder> -P wrong_items.cmake
set(write_message "an item of write or write_line is a text")
set(read_message "a variable of read_line is a std::int16_t or a Real6")
# name, declarations, statement, the message expected; @ stands for the C++ semicolon,
# which would split the list.
set(cases
  "double_item|double v = 2.5@|write_line(output_stream, \"x=\"_cp866, v)@|${write_message}"
  "string_item|std::string v@|write(output_stream, v)@|${write_message}"
  "plain_c_string|const char* v = \"x=\"@|write(output_stream, v)@|${write_message}"
  "unsigned_item|std::uint32_t v = 1@|write_line(output_stream, v)@|${write_message}"
  "int_variable|int v = 0@|read_line(input_stream, v)@|${read_message}"
  "string_variable|std::int16_t a = 0@ std::string v@|read_line(input_stream, a, v)@|${read_message}")

string(REPLACE "|" ";" include_dirs "${include_dirs}")
set(include_flags "")
foreach(dir IN LISTS include_dirs)
  list(APPEND include_flags -I${dir})
endforeach()
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work})
set(faults "")
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 name)
  list(GET fields 1 declarations)
  list(GET fields 2 statement)
  list(GET fields 3 message)
  string(REPLACE "@" ";" declarations "${declarations}")
  string(REPLACE "@" ";" statement "${statement}")
  file(WRITE ${work}/${name}.cpp "#include <console/console.h>\n#include <cstdint>\n#include <string>\n"
    "using namespace console;\nint main() {\n    ${declarations}\n    ${statement}\n    return 0;\n}\n")
  execute_process(COMMAND ${compiler} -std=c++20 -fsyntax-only ${include_flags} ${work}/${name}.cpp
    RESULT_VARIABLE failed ERROR_VARIABLE errors OUTPUT_VARIABLE errors)
  string(REGEX MATCHALL "error: [^\n]*" error_lines "${errors}")
  list(LENGTH error_lines error_count)
  if(NOT failed)
    list(APPEND faults "${name}: compiled")
  elseif(NOT error_count EQUAL 1 OR NOT error_lines MATCHES "${message}")
    list(APPEND faults "${name}: ${error_count} errors, not the one that says '${message}':\n${errors}")
  endif()
endforeach()
if(faults)
  list(JOIN faults "\n" report)
  message(FATAL_ERROR "${report}")
endif()
