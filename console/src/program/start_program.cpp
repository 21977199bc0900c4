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

void hand_over_pending_output() {
    if (output_stream.mode == mode_output && output_stream.buffer_pos != 0) output_stream.in_out_op(output_stream);
}

// Ends the program as stop_program(255) does: the exit procedure runs and the pending
// output is handed over. Called in the program's own flow, where a read or a write was
// interrupted or a statement ended; a break while the program is ending ends it at once.
void user_break() {
    if (detail::program_ending) platform::end_process(255);
    detail::end_program(255, false, 0);
}

// A request to end (SIGTERM, SIGHUP) hands the pending output over, in the program's
// own flow; the platform then ends the process by the request itself.
void termination() {
    if (detail::program_ending) return;
    detail::program_ending = 1;
    hand_over_pending_output();
}

// Runs in the signal handler: only async-signal-safe work. The fault arises in the
// program's arithmetic, never while the layer stores into the buffer, so the buffer is
// whole; it goes out through the stream's own hand-over, a write call or a few.
void division_fault() {
    if (!detail::program_ending) hand_over_pending_output();
    detail::program_ending = 1;
    detail::write_report(error_number(error_code::zero_divisor), 0, division_fault_offset);
    platform::end_process(error_number(error_code::zero_divisor));
}

}  // namespace

void start_program() {
    platform::take_over_signals({user_break, termination, division_fault});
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
