// Signals, the stack and the end of the process.
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdint>

#include "platform/platform.h"

// The top of the main thread's stack, as the C library found it at start-up.
extern "C" void* __libc_stack_end;

namespace console::platform {

namespace {

void (*user_break_procedure)() = nullptr;

void on_interrupt(int) { user_break_procedure(); }

void install(int signal_number, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigfillset(&action.sa_mask);
    sigaction(signal_number, &action, nullptr);
}

}  // namespace

void take_over_signals(void (*user_break)()) {
    user_break_procedure = user_break;
    install(SIGINT, on_interrupt);
    install(SIGPIPE, SIG_IGN);
    install(SIGXFSZ, SIG_IGN);
}

std::size_t free_stack_bytes() {
    rlimit limit{};
    if (getrlimit(RLIMIT_STACK, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return SIZE_MAX;
    auto top = reinterpret_cast<std::uintptr_t>(__libc_stack_end);
    auto here = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
    std::uintptr_t used = top > here ? top - here : 0;
    return used < limit.rlim_cur ? static_cast<std::size_t>(limit.rlim_cur - used) : 0;
}

void end_process(std::uint8_t code) { _exit(code); }

}  // namespace console::platform
