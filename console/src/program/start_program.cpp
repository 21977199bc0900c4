// start_program, and what the program does on a user break, a request to end and a
// division fault.
#include "console/program.h"
#include "console/stream_binding.h"
#include "platform/platform.h"
#include "program/program_internal.h"

namespace console {

namespace {

// An end at no source line (the division fault, a return from main) reports this fixed
// offset.
constexpr std::uint16_t no_line_offset = 0xFFFF;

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
    program_internal::end_program(error_number(error_code::zero_divisor), true, no_line_offset);
}

// A program that returns from main, or calls exit, without having ended ends as
// stop_program does with that status: its exit procedures run and its output is handed
// over, instead of the C library leaving the buffer behind.
void end_at_exit(std::uint8_t status) {
    if (program_internal::program_ending) return;
    program_internal::end_program(status, false, no_line_offset);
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
    platform::take_over_normal_exit(end_at_exit);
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
