# Linux on arm64, with Debian's g++-aarch64-linux-gnu; its programs run here under qemu-aarch64.
set(cross_triplet aarch64-linux-gnu)
set(cross_processor aarch64)
set(cross_loader ld-linux-aarch64.so.1)
set(cross_emulator qemu-aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
