# The steps the package tests share. Each failure stops the test with what went wrong.
cmake_policy(VERSION 3.25)

string(REPLACE "," ";" programs "${programs}")

# Runs a command; a non-zero exit fails the test with the command's own output.
function(run_step what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE failed OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(failed)
    message(FATAL_ERROR "${what} failed (${failed}):\n${out}")
  endif()
endfunction()

function(require_tool name path)
  if(NOT path)
    message(FATAL_ERROR "${name} is missing; scripts/bootstrap installs it")
  endif()
endfunction()

# cmake --install of the project's build into a fresh prefix.
function(install_project prefix)
  file(REMOVE_RECURSE ${prefix})
  run_step("installing into ${prefix}" ${CMAKE_COMMAND} --install ${project_build} --prefix ${prefix})
endfunction()

# The program must load libconsole from the directory lib_dir and from nowhere else; with
# the library built static (library_shared off), it must hold it and load none.
function(expect_library_from program lib_dir)
  execute_process(COMMAND ${ldd} ${program} OUTPUT_VARIABLE out RESULT_VARIABLE failed)
  string(REGEX MATCH "libconsole\\.so\\.[0-9]+ => ([^ ]*)" found "${out}")
  if(DEFINED library_shared AND NOT library_shared)
    if(failed OR found)
      message(FATAL_ERROR "${program}, built on the static library, loads:\n${out}")
    endif()
    return()
  endif()
  if(found)
    file(REAL_PATH ${CMAKE_MATCH_1} loaded)
    get_filename_component(loaded_from ${loaded} DIRECTORY)
    file(REAL_PATH ${lib_dir} lib_dir)
  endif()
  if(failed OR NOT found OR NOT loaded_from STREQUAL lib_dir)
    message(FATAL_ERROR "${program} does not load libconsole from ${lib_dir}:\n${out}")
  endif()
endfunction()

# Runs the program (a list: the program and its arguments) on the input bytes; its CP866 output read as UTF-8 must be `expected`
# and its exit code `code`.
function(expect_run program input expected code)
  file(WRITE ${work}/input "${input}")
  execute_process(COMMAND ${program} INPUT_FILE ${work}/input OUTPUT_FILE ${work}/output
                  RESULT_VARIABLE exit_code)
  # Compared as hexadecimal: CMake drops the CRs of text it reads or captures.
  execute_process(COMMAND ${iconv} -f CP866 -t UTF-8 ${work}/output OUTPUT_FILE ${work}/output.utf8)
  file(READ ${work}/output.utf8 output_hex HEX)
  string(HEX "${expected}" expected_hex)
  if(NOT exit_code STREQUAL code OR NOT output_hex STREQUAL expected_hex)
    file(READ ${work}/output.utf8 output)
    message(FATAL_ERROR "${program} ended with ${exit_code} (expected ${code}) and wrote\n"
                        "${output}\nwhere it should have written\n${expected}")
  endif()
endfunction()

# The location part of a run-time error report for a call on the given source line.
function(location_of_line line out)
  math(EXPR hex "${line}" OUTPUT_FORMAT HEXADECIMAL)
  string(REPLACE "0x" "000" hex "${hex}")
  string(LENGTH "${hex}" length)
  math(EXPR from "${length} - 4")
  string(SUBSTRING "${hex}" ${from} 4 hex)
  string(TOUPPER "${hex}" hex)
  set(${out} "0000:${hex}" PARENT_SCOPE)
endfunction()

# The line number of the first line of a file that holds `needle`.
function(line_holding file needle out)
  file(READ ${file} content)
  string(FIND "${content}" "${needle}" at)
  if(at LESS 0)
    message(FATAL_ERROR "${file} holds no ${needle}")
  endif()
  string(SUBSTRING "${content}" 0 ${at} before)
  string(REGEX MATCHALL "\n" ends "${before}")
  list(LENGTH ends count)
  math(EXPR line "${count} + 1")
  set(${out} ${line} PARENT_SCOPE)
endfunction()
