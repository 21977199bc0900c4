// The end sequence that every way out of a program shares, and its two forms: the normal
// stop and a run-time error.
#include "console/program.h"
#include "console/stream_binding.h"
#include "platform/platform.h"
#include "program/program_internal.h"

namespace console {

namespace program_internal {

bool program_ending = false;

// "Runtime error NNN at SSSS:OOOO." and CR LF: at most 33 bytes.
void write_report(std::uint8_t number, std::uint16_t segment, std::uint16_t offset) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::uint8_t report[40];
    std::uint16_t n = 0;
    auto put = [&](const char* s) {
        while (*s != '\0') report[n++] = static_cast<std::uint8_t>(*s++);
    };
    auto put_hex = [&](std::uint16_t v) {
        for (int shift = 12; shift >= 0; shift -= 4) report[n++] = static_cast<std::uint8_t>(hex[(v >> shift) & 0xF]);
    };
    put("Runtime error ");
    report[n++] = static_cast<std::uint8_t>('0' + number / 100);
    report[n++] = static_cast<std::uint8_t>('0' + number / 10 % 10);
    report[n++] = static_cast<std::uint8_t>('0' + number % 10);
    put(" at ");
    put_hex(segment);
    report[n++] = ':';
    put_hex(offset);
    put(".\r\n");
    platform::write_handle(1, report, n);
}

void end_program(std::uint16_t code, bool located, std::uint16_t offset) {
    program_ending = true;
    platform::begin_end();
    exit_code = code;
    // Every failing point lies in the program's own code block: segment part 0000.
    error_location = located ? code_location{0, offset} : code_location{0, 0};

    while (exit_procedure != nullptr) {
        procedure_ref procedure = exit_procedure;
        exit_procedure = nullptr;
        io_result = error_code::none;
        procedure();
    }

    close_stream(input_stream);
    bool had_output = output_stream.mode == mode_output;
    io_result = error_code::none;
    close_stream(output_stream);
    // Output that never reached standard output must not end as a success: a normal end
    // takes the failure of the last hand-over as its run-time error, at the stop itself.
    if (had_output && io_result != error_code::none && exit_code == 0 && !located) {
        exit_code = error_number(io_result);
        located = true;
        error_location = {0, offset};
    }

    if (located) write_report(static_cast<std::uint8_t>(exit_code), error_location.segment, error_location.offset);
    platform::end_process(static_cast<std::uint8_t>(exit_code));
}

}  // namespace program_internal

namespace {

std::uint16_t offset_of(call_site where) { return static_cast<std::uint16_t>(where.line); }

}  // namespace

void stop_program(std::uint16_t code, call_site where) {
    program_internal::end_program(code, false, offset_of(where));
}

void run_error(error_code error, call_site where) {
    program_internal::end_program(error_number(error), true, offset_of(where));
}

}  // namespace console
