# Linux on armhf, with Debian's g++-arm-linux-gnueabihf; its programs run here under qemu-arm.
set(cross_triplet arm-linux-gnueabihf)
set(cross_processor arm)
set(cross_loader ld-linux-armhf.so.3)
set(cross_emulator qemu-arm)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
