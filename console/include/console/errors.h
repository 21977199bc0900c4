// The run-time error numbers: every failure the layer raises, by name. The number is
// what the report "Runtime error NNN at SSSS:OOOO." shows and, in its low 8 bits, the
// exit code.
#pragma once

#include <cstdint>

namespace console {

enum class error_code : std::uint16_t {
    none = 0,

    // A failed read or write, from the operating system's error (the platform layer maps
    // its host's errors onto these).
    access_denied = 5,       // also a directory, or a file system mounted read-only
    invalid_handle = 6,      // such as a closed standard handle
    out_of_memory = 8,
    general_failure = 31,    // any other error of the operating system
    disk_full = 101,         // no room, or a file or pipe took fewer bytes than it was given
    broken_pipe = 109,       // the pipe's reader has gone
    device_not_ready = 152,
    device_failure = 162,

    // A stream used in the wrong mode; never met by input_stream and output_stream
    // between start_program and the program's end.
    stream_not_prepared = 102,  // opening a stream that was never prepared
    stream_not_open = 103,      // closing a stream that is not open
    not_open_for_input = 104,
    not_open_for_output = 105,

    invalid_number = 106,  // a typed token that is not a number

    zero_divisor = 200,      // integer division by zero (also a real divisor of zero)
    stack_overflow = 202,    // not enough stack
    real_overflow = 205,     // a real result too large
    invalid_operation = 207, // the square root of a negative real; a real rounded beyond 32 bits
};

constexpr std::uint16_t error_number(error_code code) { return static_cast<std::uint16_t>(code); }

}  // namespace console
