// start_program and the user break.
#include "console/program.h"
#include "console/stream_binding.h"
#include "platform/platform.h"
#include "program/program_internal.h"

namespace console {

namespace {

// Runs in the signal handler: only async-signal-safe work. The pending output goes out
// through the stream's own hand-over, which is one write call (or a few) and nothing else.
void user_break() {
    if (!detail::program_ending && output_stream.mode == mode_output && output_stream.buffer_pos != 0)
        output_stream.in_out_op(output_stream);
    platform::end_process(255);
}

}  // namespace

void start_program() {
    platform::take_over_signals(user_break);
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
