# Linux on i686, with Debian's g++-i686-linux-gnu; its programs run here natively.
set(cross_triplet i686-linux-gnu)
set(cross_processor i686)
set(cross_loader ld-linux.so.2)
set(cross_emulator )
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
