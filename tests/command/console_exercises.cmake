# console-exercises lists exactly the programs of the build, in their order, a line each;
# answers --list, --help and --version; refuses a wrong option, an unknown name and an
# operand too many with status 2 and nothing on standard output; and runs a program in
# its own place (also after "--"), with its output bytes and its exit status, a run-time
# error's included.
cmake_policy(VERSION 3.25)
string(REPLACE "," ";" programs "${programs}")

function(run out_result out_output out_errors)
  execute_process(COMMAND ${command} ${ARGN} RESULT_VARIABLE result
                  OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  set(${out_result} "${result}" PARENT_SCOPE)
  set(${out_output} "${output}" PARENT_SCOPE)
  set(${out_errors} "${errors}" PARENT_SCOPE)
endfunction()
function(fail)
  string(JOIN "" message ${ARGN})
  message(FATAL_ERROR "${message}")
endfunction()

run(result listing errors)
string(REGEX REPLACE "\n$" "" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(listed "")
foreach(line IN LISTS lines)
  if(NOT line MATCHES "^([a-z0-9]+) +[a-z].+$")
    fail("console-exercises lists the line '${line}'")
  endif()
  list(APPEND listed ${CMAKE_MATCH_1})
endforeach()
if(NOT result EQUAL 0 OR NOT listed STREQUAL programs OR NOT errors STREQUAL "")
  fail("console-exercises (${result}) lists ${listed} where the build has ${programs}: ${errors}")
endif()

run(result names errors --list)
string(REPLACE ";" "\n" expected "${programs}")
if(NOT result EQUAL 0 OR NOT names STREQUAL "${expected}\n")
  fail("--list (${result}) gives:\n${names}")
endif()
# The options, parsed as GNU commands parse them: each case is the arguments (joined by
# commas), the exit status, a pattern for standard output and one for standard error.
set(try_help "Try 'console-exercises --help' for more information\\.\n$")
set(usage "^Usage: console-exercises \\[OPTION\\]\\.\\.\\. \\[PROGRAM\\]\n.*\nReport bugs to: [^\n]+\n$")
string(REPLACE "." "\\." version_pattern "${version}")
set(version_text "^console-exercises ${version_pattern}\nCopyright \\(C\\) [0-9]+ [^\n]+\nLicence: MIT[^\n]*\n")
set(cases
  "--help|0|${usage}|^$"
  "-h|0|${usage}|^$"
  "--version|0|${version_text}|^$"
  "--list,--version|0|${version_text}|^$"
  "--help=x|2|^$|^console-exercises: option '--help' doesn't allow an argument\n${try_help}"
  "--nosuchoption|2|^$|^console-exercises: unrecognized option '--nosuchoption'\n${try_help}"
  "-x|2|^$|^console-exercises: invalid option -- 'x'\n${try_help}"
  "--bogus,addition|2|^$|^console-exercises: unrecognized option '--bogus'\n${try_help}"
  "addition,extra|2|^$|^console-exercises: extra operand 'extra'\n${try_help}"
  "--list,extra|2|^$|^console-exercises: extra operand 'extra'\n${try_help}"
  "-l,addition|2|^$|^console-exercises: extra operand 'addition'\n${try_help}"
  "--,--list|2|^$|^console-exercises: no program named '--list'. 'console-exercises' lists them\n$"
  "--,addition,extra|2|^$|^console-exercises: extra operand 'extra'\n${try_help}"
  "nosuchprogram|2|^$|^console-exercises: no program named 'nosuchprogram'"
  "../bin/real6|2|^$|^console-exercises: no program named '\\.\\./bin/real6'"
  "real6|2|^$|^console-exercises: no program named 'real6'"
)
foreach(case IN LISTS cases)
  # Split by a pattern, not as a list: the patterns hold brackets.
  string(REGEX MATCH "^([^|]*)\\|([^|]*)\\|([^|]*)\\|(.*)$" fields "${case}")
  set(arguments "${CMAKE_MATCH_1}")
  set(expected_result "${CMAKE_MATCH_2}")
  set(output_pattern "${CMAKE_MATCH_3}")
  set(errors_pattern "${CMAKE_MATCH_4}")
  string(REPLACE "," ";" arguments "${arguments}")
  run(result text errors ${arguments})
  if(NOT result EQUAL expected_result OR NOT text MATCHES "${output_pattern}" OR NOT errors MATCHES "${errors_pattern}")
    fail("'console-exercises ${arguments}' ends with ${result} (expected ${expected_result}), writes\n'${text}'\n"
         "and on standard error\n'${errors}'")
  endif()
endforeach()
# -l and "--" before the listing change nothing of it.
run(result short_names errors -l)
run(result after_end errors --)
if(NOT short_names STREQUAL names OR NOT after_end STREQUAL "${listing}\n")
  fail("-l gives '${short_names}' and -- gives '${after_end}'")
endif()

# A program through the command: the bytes of its run from a file of answers, a run-time
# error's report and exit status included (the report's line: hypotenuse's first read).
file(READ ${source}/exercises/formula/hypotenuse/hypotenuse.cpp code)
string(FIND "${code}" "read_line(input_stream, s)" at)
string(SUBSTRING "${code}" 0 ${at} before)
string(REGEX MATCHALL "\n" ends "${before}")
list(LENGTH ends line)
math(EXPR line "${line} + 1")
math(EXPR hex "${line}" OUTPUT_FORMAT HEXADECIMAL)
string(REGEX REPLACE "^0x" "" hex "${hex}")
string(TOUPPER "${hex}" hex)
string(LENGTH "${hex}" digits)
while(digits LESS 4)
  string(PREPEND hex "0")
  math(EXPR digits "${digits} + 1")
endwhile()
file(WRITE ${work}/command_test_input "1.0\n")
# CMake drops the CRs of what it captures.
foreach(arguments IN ITEMS "hypotenuse" "--;hypotenuse")
  execute_process(COMMAND ${command} ${arguments} INPUT_FILE ${work}/command_test_input
                  RESULT_VARIABLE result OUTPUT_VARIABLE output)
  if(NOT result EQUAL 106 OR NOT output MATCHES "s=Runtime error 106 at 0000:${hex}\\.\n$")
    fail("'console-exercises ${arguments}' ends with ${result} and writes '${output}'")
  endif()
endforeach()
file(REMOVE ${work}/command_test_input)

# A program that is not where the command looks for it: 127, as a shell gives for a
# command it cannot find, and a line on standard error that names it.
set(alone ${work}/command_alone)
file(REMOVE_RECURSE ${alone})
file(MAKE_DIRECTORY ${alone})
file(COPY ${command} DESTINATION ${alone})
get_filename_component(command_name ${command} NAME)
execute_process(COMMAND ${alone}/${command_name} hypotenuse RESULT_VARIABLE result
                OUTPUT_VARIABLE output ERROR_VARIABLE errors)
file(REMOVE_RECURSE ${alone})
if(NOT result EQUAL 127 OR NOT output STREQUAL "" OR NOT errors MATCHES "cannot run .*hypotenuse")
  fail("'console-exercises hypotenuse' without its programs ends with ${result}, writes '${output}' and '${errors}'")
endif()
