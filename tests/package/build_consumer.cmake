# Installs the project into a scratch prefix, builds the consumer against it, runs it and
# compares its output bytes.
file(REMOVE_RECURSE ${work})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${project_build} --prefix ${work}/prefix
                RESULT_VARIABLE failed OUTPUT_QUIET)
if(failed)
  message(FATAL_ERROR "install failed")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -S ${consumer_source} -B ${work}/build -G Ninja
                        -DCMAKE_PREFIX_PATH=${work}/prefix -DCMAKE_CXX_COMPILER=${compiler}
                        "-DCMAKE_CXX_FLAGS=${cxx_flags}" "-DCMAKE_EXE_LINKER_FLAGS=${linker_flags}"
                RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "configuring the consumer failed")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${work}/build RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "building the consumer failed")
endif()
execute_process(COMMAND ${work}/build/consumer OUTPUT_FILE ${work}/output RESULT_VARIABLE code)
file(READ ${work}/output output HEX)
# "сумма=5", CR LF, "x= 1.4142135624E+00", CR LF: CP866 bytes.
set(expected "e1e3acaca03d350d0a783d20312e34313432313335363234452b30300d0a")
if(NOT code EQUAL 0 OR NOT output STREQUAL expected)
  message(FATAL_ERROR "consumer ended with ${code} and wrote ${output}")
endif()
