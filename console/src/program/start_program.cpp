// start_program, and what the program does on a user break, a request to end and a
// division fault.
#include "console/program.h"
#include "console/stream_binding.h"
#include "platform/platform.h"
#include "program/program_internal.h"

namespace console {

namespace {

// The division fault's report names no source line: its place is this fixed offset.
constexpr std::uint16_t division_fault_offset = 0xFFFF;

// A request to end (SIGTERM, SIGHUP) hands the pending output over; the process then ends
// by the request itself, as its sender expects, without the exit procedure.
[[noreturn]] void end_by_request() {
    program_internal::program_ending = true;
    platform::begin_end();
    if (output_stream.mode == mode_output && output_stream.buffer_pos != 0) output_stream.in_out_op(output_stream);
    platform::end_by_request();
}

// Runs in place of the faulting division of the built-in operator, in the program's own
// code: the fault never arises in a stream operation (the layer's own divisions cannot
// fault), so the streams are whole and the end runs as for every run-time error.
[[noreturn]] void division_fault_end() {
    program_internal::end_program(error_number(error_code::zero_divisor), true, division_fault_offset);
}

}  // namespace

void program_internal::act_on_signal() {
    if (program_ending) return;
    switch (platform::take_signal()) {
        case platform::host_signal::none: return;
        case platform::host_signal::interrupt_key: end_program(user_break_exit_code, false, 0);
        case platform::host_signal::request_to_end: end_by_request();
    }
}

void start_program() {
    platform::take_over_signals(program_internal::user_break_exit_code);
    platform::take_over_division_fault(division_fault_end);
    prepare_stream(input_stream);
    open_stream(input_stream, mode_input);
    prepare_stream(output_stream);
    open_stream(output_stream, mode_output);
}

void stack_check(std::uint16_t locals, call_site where) {
    std::uint32_t need = std::uint32_t{locals} + 512;
    if (need > 0xFFFF || platform::free_stack_bytes() <= need) run_error(error_code::stack_overflow, where);
}

}  // namespace console
