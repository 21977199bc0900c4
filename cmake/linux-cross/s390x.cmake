# Linux on s390x, with Debian's g++-s390x-linux-gnu; its programs run here under qemu-s390x.
set(cross_triplet s390x-linux-gnu)
set(cross_processor s390x)
set(cross_loader ld64.so.1)
set(cross_emulator qemu-s390x)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
