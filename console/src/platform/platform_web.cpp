// The platform layer in a web page (WebAssembly built with Emscripten): standard input
// and standard output are the page's terminal, which the page hands to the program as
// Module.consoleTerminal before it starts. That terminal owns the line discipline as a
// kernel's terminal driver does (echo, line editing, Ctrl-C, Ctrl-D); this file makes
// the calls.
//
// The terminal's side, in JavaScript:
//   write(bytes)       shows UTF-8 bytes (a Uint8Array) on the screen
//   read(size)         a promise of at most `size` bytes of cooked input: a Uint8Array,
//                      empty at the end of the input, or null for the interrupt key
//   exit(code)         the program has ended with this exit code
//
// A read suspends the program until the promise settles (asyncify), so the page stays
// responsive while the program waits for a line.
#include <emscripten/emscripten.h>
#include <emscripten/stack.h>

#include <cstdint>

#include "platform/platform.h"
#include "platform/signal_policy.h"

namespace console::platform {

namespace {

EM_ASYNC_JS(int, terminal_read, (std::uint8_t * buffer, int size), {
    const chunk = await Module.consoleTerminal.read(size);
    if (chunk === null) return -1;
    HEAPU8.set(chunk, buffer);
    return chunk.length;
});

EM_JS(void, terminal_write, (const std::uint8_t* bytes, int count), {
    Module.consoleTerminal.write(HEAPU8.slice(bytes, bytes + count));
});

EM_JS(void, terminal_exit, (int code), { Module.consoleTerminal.exit(code); });

// A promise that never settles: the program stays suspended for good, so nothing of it
// runs after its end, and the page drops the whole instance when it runs the next one.
EM_ASYNC_JS(void, suspend_for_good, (), { await new Promise(() => {}); });

constexpr std::uint16_t input_handle = 0;
constexpr std::uint16_t output_handle = 1;

// The rules live in the policy. The page's interrupt key arrives as the answer of a read,
// in the wait: the policy notes it until the program takes it at the statement's end, or
// ends the program at once while the end waits.
constexpr policy_signal interrupt_key{1, true};
signal_policy policy;
std::uint8_t interrupt_exit_code = 0;

bool is_terminal(std::uint16_t handle) { return handle == input_handle || handle == output_handle; }

}  // namespace

handle_kind query_handle(std::uint16_t handle) {
    return is_terminal(handle) ? handle_kind::terminal : handle_kind::file;
}

transfer read_handle(std::uint16_t handle, std::uint8_t* buffer, std::uint16_t size) {
    if (handle != input_handle) return {0, error_code::invalid_handle};
    switch (policy.before(transfer_kind::read)) {
        case transfer_rule::stop: return {0, error_code::none, true};
        // The page's input is never there at once: a read waits for the user.
        case transfer_rule::only_now_or_end: end_process(interrupt_exit_code);
        default: break;
    }
    const int n = terminal_read(buffer, size);
    if (n >= 0) return {static_cast<std::uint16_t>(n), error_code::none};
    if (policy.arrive(interrupt_key, true) == arrival::end_at_once) end_process(interrupt_exit_code);
    return {0, error_code::none, true};
}

transfer write_handle(std::uint16_t handle, const std::uint8_t* bytes, std::uint16_t count) {
    if (!is_terminal(handle)) return {0, error_code::invalid_handle};
    if (count != 0) terminal_write(bytes, count);
    return {count, error_code::none};
}

// The page has no signals: the interrupt key arrives as the answer of a read, a terminal
// cannot be a closed pipe or a file that may not grow, and nothing asks the program to
// end.
void take_over_signals(std::uint8_t exit_code_of_interrupt) { interrupt_exit_code = exit_code_of_interrupt; }

host_signal take_signal() { return policy.take().none() ? host_signal::none : host_signal::interrupt_key; }

void begin_end() { policy.begin_end(); }

void end_by_request() { __builtin_trap(); }  // never asked: take_signal gives no request here

// A WebAssembly division by zero traps in the engine; there is nothing to take over.
void take_over_division_fault(void (*)()) {}

// A page's program never returns from main: the page keeps the runtime and runs no exit
// procedures of the C library.
void take_over_normal_exit(void (*)(std::uint8_t)) {}

std::size_t free_stack_bytes() { return emscripten_stack_get_free(); }

void end_process(std::uint8_t code) {
    terminal_exit(code);
    suspend_for_good();
    __builtin_unreachable();
}

}  // namespace console::platform
