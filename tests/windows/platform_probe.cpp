// platform_probe.exe WHAT: the Windows build's platform layer where the programs cannot
// reach it.
//   at-the-top, room-left, no-room-left: the stack check against the thread's real stack,
//     linked at 1 MiB (Wine never gives less); 40000 bytes of locals asked for at the top
//     of the stack, with 200 KiB of it left below, and with 30 KiB left: the first two end
//     with 0, the last with run-time error 202.
//   divide: an integer division by zero of the processor, which ends the program with
//     run-time error 200.
#include <console/console.h>

#include <cstdint>
#include <cstring>

using namespace console;

namespace {

constexpr std::uintptr_t stack_size = 1 << 20;
std::uintptr_t top = 0;  // an address in main's frame, near the top of the stack

// Each level holds a kilobyte of the stack, down to `left` bytes above its end.
int descend(std::uintptr_t left) {
    volatile char frame[1024];
    frame[0] = 1;
    if (top - reinterpret_cast<std::uintptr_t>(frame) < stack_size - left) return descend(left) + frame[0];
    stack_check(40000);
    return frame[0];
}

}  // namespace

int main(int argc, char** argv) {
    volatile char mark = 0;
    top = reinterpret_cast<std::uintptr_t>(&mark);
    start_program();
    const char* where = argc > 1 ? argv[1] : "";
    if (std::strcmp(where, "room-left") == 0) {
        descend(200 * 1024);
    } else if (std::strcmp(where, "no-room-left") == 0) {
        descend(30 * 1024);
    } else if (std::strcmp(where, "divide") == 0) {
        volatile int dividend = 7, zero = 0;
        volatile int quotient = dividend / zero;
        (void)quotient;
    } else {
        stack_check(40000);
    }
    stop_program(0);
}
