# Cross-building for another Linux processor with Debian's cross compilers
# (g++-<triplet>), the toolchain files beside this one naming the target:
#   cross_triplet   the GNU triplet, as in /usr/<triplet>/ and <triplet>-g++
#   cross_processor CMAKE_SYSTEM_PROCESSOR
#   cross_loader    the dynamic loader's file name in /usr/<triplet>/lib
#   cross_emulator  the qemu-user program that runs the target's programs here, empty
#                   where this machine runs them itself (i686 on x86-64)
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ${cross_processor})
set(CMAKE_CXX_COMPILER ${cross_triplet}-g++)

# Headers and libraries of the target only; programs of the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${cross_triplet})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The programs built here run here, for the tests: their loader and run-time libraries
# are those of Debian's cross packages (libc6-<arch>-cross, libstdc++6-<arch>-cross) in
# /usr/<triplet>/lib, named in each program, so that no multiarch installation of the
# target's libraries is needed.
set(CMAKE_EXE_LINKER_FLAGS_INIT
    "-Wl,--dynamic-linker=/usr/${cross_triplet}/lib/${cross_loader} -Wl,-rpath,/usr/${cross_triplet}/lib")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-Wl,-rpath,/usr/${cross_triplet}/lib")
if(cross_emulator)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${cross_emulator})
endif()
