# The README's two snippets for a parent project, as they are written: FetchContent with
# a clone of this repository in place of its URL (a bare clone standing for the published
# repository, its main branch at the commit checked out here: what is committed is what a
# user fetches), and add_subdirectory of a clone beside the parent's sources. Each builds
# examples/hello as my_program, which must run.
include(${CMAKE_CURRENT_LIST_DIR}/steps.cmake)
file(REMOVE_RECURSE ${work})
if(NOT git OR NOT EXISTS ${source}/.git)
  message("skipped: the sources are not a git repository to clone")
  return()
endif()

file(READ ${readme} guide)
string(FIND "${guide}" "### The library inside another CMake project" at)
string(SUBSTRING "${guide}" ${at} -1 section)
string(REGEX MATCHALL "```cmake\n[^`]*```" snippets "${section}")
list(LENGTH snippets count)
if(count LESS 2)
  message(FATAL_ERROR "the README shows ${count} CMake snippets for a parent project, not two")
endif()
list(GET snippets 0 fetching)
list(GET snippets 1 beside)
string(REGEX REPLACE "^```cmake\n|```$" "" fetching "${fetching}")
string(REGEX REPLACE "^```cmake\n|```$" "" beside "${beside}")
if(NOT fetching MATCHES "<URL of this repository>")
  message(FATAL_ERROR "the FetchContent snippet names no <URL of this repository>:\n${fetching}")
endif()

execute_process(COMMAND ${git} -C ${source} rev-parse HEAD OUTPUT_VARIABLE head
                OUTPUT_STRIP_TRAILING_WHITESPACE)
run_step("cloning the repository" ${git} clone --quiet --bare ${source} ${work}/origin.git)
run_step("setting its main branch" ${git} -C ${work}/origin.git update-ref refs/heads/main ${head})
string(REPLACE "<URL of this repository>" "file://${work}/origin.git" fetching "${fetching}")

function(build_parent name snippet)
  set(parent ${work}/${name})
  file(WRITE ${parent}/CMakeLists.txt
    "cmake_minimum_required(VERSION 3.25)\nproject(${name} LANGUAGES CXX)\n"
    "add_executable(my_program ${source}/examples/hello/hello.cpp)\n${snippet}")
  run_step("configuring the parent of ${name}"
    ${CMAKE_COMMAND} -S ${parent} -B ${parent}/build -G Ninja -DCMAKE_CXX_COMPILER=${compiler}
      "-DCMAKE_CXX_FLAGS=${cxx_flags}" -DCMAKE_BUILD_TYPE=RelWithDebInfo)
  run_step("building the parent of ${name}" ${CMAKE_COMMAND} --build ${parent}/build)
  expect_run(${parent}/build/my_program "2\n\n"
    "Здравствуйте! Введите целое число\r\nn=n*n=4\r\nкорень из n= 1.4142135624E+00\r\n" 0)
endfunction()

build_parent(fetching "${fetching}")
run_step("cloning beside the parent's sources" ${git} clone --quiet --branch main ${work}/origin.git
  ${work}/beside/console-exercises)
build_parent(beside "${beside}")
