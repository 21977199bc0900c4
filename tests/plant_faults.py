#!/usr/bin/env python3
"""Plants single-token faults in the sources, one at a time, and runs the suite on each:
a fault that the suite does not notice shows a behaviour no test checks.

    tests/plant_faults.py                 every fault, in parallel copies of the tree
    tests/plant_faults.py --check         only report the faults whose text has moved away
    tests/plant_faults.py --only WORD...  the faults whose file or description holds a word
    tests/plant_faults.py --copies 2 --jobs 4 --keep

Works in copies of the working tree in a temporary folder (the tree itself is never
touched): builds each copy once, checks that the suite passes, then each copy takes
faults from a common queue: it replaces one piece of text, rebuilds, runs ctest (without
the slow packaging tests), and puts the text back. A fault that passes the quick run is
run again with the whole suite before it counts as a survivor; in either run, a test
that fails and then passes when run again failed by chance, and is named. Prints a line
per fault, then per file what was planted, caught, equivalent and survived, and the
totals; exits with 1 when a fault survived that the list below gives no reason for, or
when a fault's text is stale.

Each fault names its file by name, found anywhere under console/, tools/ or exercises/,
and a piece of text that occurs exactly once in that file, so a fault follows its code
when the code moves. A piece that is no longer there once is reported as STALE with the
lines of the file that come closest, to be brought up to date with the code. A source
file with no fault and no reason in UNPLANTED is reported too, so that new files get
their faults.

A survivor ends one of two ways: a test that catches it, or a line in EQUIVALENT that
says why no input can show it.
"""
import argparse
import difflib
import os
import queue
import re
import resource
import shutil
import subprocess
import sys
import tempfile
import threading

# (file, before, after, what the fault does)
FAULTS = [
    # The input layer: tokens, integers, line ends, the refill.
    ("text_stream.h", "integer_token_limit = 32", "integer_token_limit = 31", "the integer token limit one lower"),
    ("text_stream.h", "end_of_file_mark = 26", "end_of_file_mark = 27", "the end-of-file mark moved by one"),
    ("text_stream.h", "real_token_limit = 64", "real_token_limit = 63", "the real token limit one lower"),
    ("read_token.cpp", "count == limit ?", "count + 1 == limit ?", "a token cut one byte early"),
    ("read_token.cpp", "if (byte == end_of_file_mark) return scan_step::stop;",
     "if (byte == end_of_file_mark) return scan_step::consume;", "the end-of-file mark taken into a token"),
    ("read_token.cpp", "return count == 0 ? scan_step::consume : scan_step::stop;",
     "return count == 0 ? scan_step::consume : scan_step::consume_and_stop;", "the blank after a token consumed"),
    ("stream_internal.h", "byte <= 32 && byte != end_of_file_mark", "byte < 32 && byte != end_of_file_mark",
     "the space no longer a blank"),
    ("stream_internal.h", "if (after_cr && stream.buffer[stream.buffer_pos] == 10)", "if (false)",
     "the LF of a CR LF split by a refill not taken with its CR"),
    ("stream_internal.h", "keep_failure(error_code::not_open_for_input);", "keep_failure(error_code::not_open_for_output);",
     "a read of an output stream reported as 105"),
    ("stream_internal.h", "            if (stream.buffer_pos == stream.buffer_end) return;\n", "",
     "an empty refill read as if it held bytes"),
    ("stream_internal.h", "if (code != 0) io_result", "if (code > 1) io_result", "failure code 1 not kept"),
    ("end_read_line.cpp", "if (byte == 10) return scan_step::consume_and_stop;",
     "if (byte == 10) return scan_step::stop;", "an LF line end left in the input"),
    ("end_read_line.cpp", "if (byte == 13)", "if (byte == 12)", "a CR no longer a line end"),
    ("end_read_line.cpp", "byte == 10 ? scan_step::consume_and_stop : scan_step::stop",
     "byte == 10 ? scan_step::consume_and_stop : scan_step::consume_and_stop", "the byte after a lone CR swallowed"),
    ("end_read_line.cpp", "if (stream.buffer_pos + 1 == stream.buffer_end)", "if (false)",
     "a CR at the end of a refill waiting for the next byte"),
    ("end_read_line.cpp", "if (byte == end_of_file_mark) return scan_step::stop;",
     "if (byte == end_of_file_mark) return scan_step::consume;", "the end-of-file mark discarded with the line"),
    ("end_read_line.cpp", "stream.line_end_open = 1;", "stream.line_end_open = 0;",
     "a CR at the end of a refill forgotten"),
    ("integer_from_text.cpp", "if (bits >> 28 != 0) return {0, i, true};", "if (bits >> 29 != 0) return {0, i, true};",
     "hexadecimal overflow test one bit late"),
    ("integer_from_text.cpp", "if (bits >= 1u << 28) return {0, i, true};",
     "if (bits >= 1u << 27) return {0, i, true};", "decimal overflow test a bit early"),
    ("integer_from_text.cpp", "bytes[i] <= '9'", "bytes[i] < '9'", "the digit 9 not a digit"),
    ("integer_from_text.cpp", "byte - 'A' + 10", "byte - 'A' + 11", "upper-case hexadecimal digits off by one"),
    ("integer_from_text.cpp", "byte - 'a' + 10", "byte - 'a' + 11", "lower-case hexadecimal digits off by one"),
    ("integer_from_text.cpp", "const std::uint32_t bits = negative ? 0u - m.bits : m.bits;",
     "const std::uint32_t bits = !negative ? 0u - m.bits : m.bits;", "the sign of an integer flipped"),
    ("integer_from_text.cpp", "const std::uint32_t bits = negative ? 0u - m.bits : m.bits;",
     "const std::uint32_t bits = m.bits;", "a negative integer read as positive"),
    ("integer_from_text.cpp", "    if (!hexadecimal && bits != 0 && (bits >> 31 != 0) != negative) return failure;\n",
     "", "2^31 accepted as a positive integer"),
    ("integer_from_text.cpp", "if (!hexadecimal && bits != 0 && (bits >> 31 != 0) != negative)",
     "if (bits != 0 && (bits >> 31 != 0) != negative)", "a hexadecimal integer with the top bit set refused"),
    ("integer_from_text.cpp", "if (!hexadecimal && bits != 0 && (bits >> 31 != 0) != negative)",
     "if (!hexadecimal && (bits >> 31 != 0) != negative)", "-0 refused"),
    ("integer_from_text.cpp", "if (++i == count) return failure;\n    }", "++i;\n    }", "a lone sign read as a number"),
    ("integer_from_text.cpp", "if (byte >= 'A' && byte <= 'F')", "if (byte >= 'A' && byte <= 'G')",
     "G a hexadecimal digit"),
    ("read_integer.cpp", "keep_failure(error_code::invalid_number)", "keep_failure(error_code::not_open_for_output)",
     "a bad integer token reported as 105"),
    ("read_integer.cpp", "c.failed || c.left_over != 0", "c.failed", "an integer token with a tail accepted"),
    ("read_integer.cpp", "if (count == 0) return 0;", "if (count == 0) return 1;", "no token read as 1"),
    ("read_real.cpp", "keep_failure(error_code::invalid_number)", "keep_failure(error_code::not_open_for_output)",
     "a bad real token reported as 105"),
    ("read_real.cpp", "c.failed || c.left_over != 0", "c.failed", "a real token with a tail accepted"),
    ("read_real.cpp", "        return Real6{};\n    }\n    return c.value;", "    }\n    return c.value;",
     "a bad real token's value kept"),

    # The stream: the buffer, the hand-over, the ends of a statement, opening and closing.
    ("stream_binding.h", "stream_buffer_size = 128", "stream_buffer_size = 127", "the buffer one byte smaller"),
    ("store_bytes.cpp", "if (fill > 0)", "if (fill > 1)", "a field one space short"),
    ("store_bytes.cpp", "stream.buffer_pos == stream.buffer_size", "stream.buffer_pos == stream.buffer_size - 1",
     "the buffer handed over one byte early"),
    ("store_bytes.cpp", "    if (io_result != 0) return;\n", "", "writes going on after a failure"),
    ("store_bytes.cpp", "keep_failure(error_code::not_open_for_output);", "keep_failure(error_code::not_open_for_input);",
     "a write to an input stream reported as 104"),
    ("store_bytes.cpp", "std::uint16_t take = count < room ? count : room;", "std::uint16_t take = count;",
     "a write past the end of the buffer"),
    ("end_write.cpp", "if (stream.flush_op != nullptr && io_result == 0)",
     "if (stream.flush_op != nullptr && io_result != 0)", "a prompt not flushed to a terminal"),
    ("end_write.cpp", "if (usable && stream.flush_op != nullptr)", "if (!usable && stream.flush_op != nullptr)",
     "a line not flushed to a terminal"),
    ("end_write.cpp", "stream_internal::store_bytes(stream, line_end, sizeof line_end);",
     "stream_internal::store_bytes(stream, line_end, 1);", "a line ended by CR alone"),
    ("hand_over.cpp", "stream.buffer_pos = 0;", "stream.buffer_pos = stream.buffer_pos;", "a hand-over that keeps its bytes"),
    ("open_stream.cpp", "        close_stream(stream);\n    } else if", "        stream.mode = mode_closed;\n    } else if",
     "a stream opened again without its close"),
    ("open_stream.cpp", "    stream.lost_output = 0;\n    std::uint16_t code", "    std::uint16_t code",
     "a lost output still lost after the stream is opened again"),
    ("open_stream.cpp", "    stream.mode = new_mode;\n    stream.buffer_pos = 0;\n    stream.buffer_end = 0;\n",
     "    stream.mode = new_mode;\n", "an input opened again reading on in its old buffer"),
    ("open_stream.cpp", "    stream.line_end_open = 0;\n    stream.lost_output = 0;\n    std::uint16_t code",
     "    stream.lost_output = 0;\n    std::uint16_t code", "an open CR line end kept across an opening"),
    ("store_bytes.cpp", "    if (stream.mode != mode_output) {\n        keep_failure(error_code::not_open_for_output);",
     "    if (stream.mode == mode_closed) {\n        keep_failure(error_code::not_open_for_output);",
     "a write into a stream open for input"),
    ("stream_internal.h", "    if (stream.mode != mode_input) {\n        keep_failure(error_code::not_open_for_input);",
     "    if (stream.mode == mode_closed) {\n        keep_failure(error_code::not_open_for_input);",
     "a read from a stream open for output"),
    ("stream_internal.h", "            stream.line_end_open = 0;\n", "",
     "an open CR line end never closed, taking every LF that starts a later refill"),
    ("stream_internal.h", "if (after_cr && stream.buffer[stream.buffer_pos] == 10)",
     "if (after_cr && stream.buffer[stream.buffer_pos] <= 13)", "a CR that starts the refill after a CR taken with it"),
    ("end_program.cpp", "    close_stream(input_stream);\n", "", "the input left open at the end"),
    ("platform_linux.cpp", "limit.rlim_cur == RLIM_INFINITY) return SIZE_MAX;", "limit.rlim_cur == RLIM_INFINITY) return 0;",
     "an unlimited stack taken as no room"),
    ("platform_linux.cpp", "fault.sa_flags = SA_SIGINFO | SA_NODEFER;", "fault.sa_flags = SA_SIGINFO;",
     "a division fault inside the end of another ending the process by the signal"),
    ("hand_over.cpp", "0xC0 | (c >> 6)", "0xC0 | (c >> 5)", "a wrong first UTF-8 byte at a terminal"),
    ("hand_over.cpp", "0xE0 | (c >> 12)", "0xE0 | (c >> 11)", "a wrong first byte of a three-byte UTF-8 form"),
    ("hand_over.cpp", "if (byte < 0x80) {", "if (byte < 0x7F) {", "DEL written as two UTF-8 bytes"),
    ("hand_over.cpp", "if (stream.lost_output == 0) return false;", "return false;", "output after a lost hand-over still written"),
    ("hand_over.cpp", "if (error != error_code::none) stream.lost_output = error_number(error);", "",
     "a failed hand-over not remembered"),
    ("close_stream.cpp", "} else if (stream.mode != mode_input) {", "} else if (stream.mode != mode_output) {",
     "closing an input stream reported as 103"),
    ("close_stream.cpp", "keep_failure(stream.in_out_op(stream));  // also when the buffer is empty",
     "if (stream.buffer_pos != 0) keep_failure(stream.in_out_op(stream));",
     "a close that hands over nothing not calling the stream's operation"),
    ("close_stream.cpp", "keep_failure(error_code::stream_not_open);", "keep_failure(error_code::stream_not_prepared);",
     "closing a closed stream reported as 102"),
    ("close_stream.cpp", "    stream.mode = mode_closed;\n", "", "a closed stream left open"),
    ("close_stream.cpp", "if (stream.close_op != nullptr) keep_failure(stream.close_op(stream));",
     "if (stream.close_op != nullptr) stream.close_op(stream);", "a failed close not reported"),
    ("open_stream.cpp", "stream.handle = 1;", "stream.handle = 2;", "output to standard error"),
    ("open_stream.cpp", "stream.in_out_op = stream.flush_op = terminal_write;",
     "stream.in_out_op = stream.flush_op = plain_write;", "a terminal shown CP866 bytes"),
    ("open_stream.cpp", "stream.in_out_op = stream.flush_op = plain_write;",
     "stream.in_out_op = plain_write;\n                stream.flush_op = nullptr;", "a device written in blocks"),
    ("open_stream.cpp", "stream.close_op = operations.close;", "stream.close_op = nullptr;",
     "a bound stream's close operation never called"),
    ("open_stream.cpp", "    io_result = 0;\n    return code;", "    return code;", "take_io_result leaving the error"),
    ("open_stream.cpp", "keep_failure(error_code::stream_not_prepared);", "keep_failure(error_code::stream_not_open);",
     "opening an unprepared stream reported as 103"),
    ("open_stream.cpp", "    if (code != 0) {\n        keep_failure(code);", "    if (code > 1) {\n        keep_failure(code);",
     "a failed open with code 1 left open"),
    ("file_read.cpp", "stream.buffer_end = t.failure() == error_code::none ? t.count : 0;", "stream.buffer_end = t.count;",
     "the bytes of a failed read taken"),
    ("file_read.cpp", "    stream.buffer_pos = 0;\n", "", "a refill that keeps the old position"),
    ("stream_state.cpp", "std::int16_t io_result = 0;", "std::int16_t io_result = 1;", "a failure pending from the start"),
    ("write_char.cpp", "store_fill(stream, width, 1);", "store_fill(stream, width, 0);", "a character's field one wider"),
    ("write_integer.cpp", "    stream_internal::store_fill(stream, width, count);\n", "", "an integer's field not filled"),
    ("write_integer.cpp", "std::uint8_t text[11];", "std::uint8_t text[11] = {'0'};", "the decimal text's buffer set first"),
    ("write_real.cpp", "precision = sub16(6, width);", "precision = sub16(7, width);", "a real field one digit wider"),
    ("write_real.cpp", "if (precision > -2) precision = -2;", "if (precision > -1) precision = -1;",
     "the narrowest real field without a decimal"),
    ("write_real.cpp", "if (decimals < 0) {", "if (decimals <= 0) {", "no decimals taken as the exponent form"),
    ("write_text.cpp", "    stream_internal::store_fill(stream, width, t.length);\n", "", "a text's field not filled"),
    ("write_text.cpp", "if (t.length != 0)", "if (t.length > 1)", "a text of one byte not written"),
    ("decimal_text.cpp", "if (value < 0) *--first = '-';", "if (value < -1) *--first = '-';", "-1 written without its sign"),
    ("decimal_text.cpp", "} while (magnitude != 0);", "} while (magnitude > 9);", "the leading digit dropped"),
    ("decimal_text.cpp", "value < 0 ? 0u - static_cast<std::uint32_t>(value)", "value < -1 ? 0u - static_cast<std::uint32_t>(value)",
     "the magnitude of -1 wrong"),

    # The program frame: the report, the ends, the stack check, the user break.
    ("end_program.cpp", "number / 10 % 10", "number / 10 % 9", "the report's tens digit wrong"),
    ("end_program.cpp", "shift >= 0", "shift > 0", "the report's last hex digit dropped"),
    ("end_program.cpp", "exit_code == 0 && !located", "exit_code != 0 && !located", "a failed last hand-over ending as success"),
    ("end_program.cpp", "exit_procedure = nullptr;\n", "\n", "the exit procedure run for ever"),
    ("end_program.cpp", "error_location_t{0, offset} : error_location_t{0, 0}",
     "error_location_t{0, offset} : error_location_t{0, offset}", "a normal stop leaving a location"),
    ("end_program.cpp", "        io_result = 0;\n        procedure();", "        procedure();",
     "an exit procedure started with the pending failure"),
    ("end_program.cpp", "    io_result = 0;\n    close_stream(output_stream);", "    close_stream(output_stream);",
     "the last hand-over not tried after a failure in the exit procedure"),
    ("end_program.cpp", "put(\" at \");", "put(\" at  \");", "the report's text changed"),
    ("end_program.cpp", "if (located) write_report", "if (!located) write_report", "the report written after a normal stop"),
    ("start_program.cpp", "+ 512", "+ 511", "the stack reserve one byte smaller"),
    ("start_program.cpp", "need > 0xFFFF", "need > 0x10000", "a 64 KiB stack need accepted"),
    ("start_program.cpp", "free_stack_bytes() <= need", "free_stack_bytes() < need", "a stack of exactly the need accepted"),
    ("start_program.cpp", "case platform::host_signal::interrupt_key: end_program(user_break_exit_code, false, 0);",
     "case platform::host_signal::interrupt_key: end_program(254, false, 0);", "a user break ending with 254"),
    ("start_program.cpp", "output_stream.buffer_pos != 0", "output_stream.buffer_pos > 1", "a request to end losing a single pending byte"),
    ("start_program.cpp", "    if (output_stream.mode == mode_output && output_stream.buffer_pos != 0) output_stream.in_out_op(output_stream);\n",
     "", "a request to end losing the pending output"),
    ("start_program.cpp", "case platform::host_signal::interrupt_key: end_program(user_break_exit_code, false, 0);",
     "case platform::host_signal::interrupt_key: platform::end_process(user_break_exit_code);",
     "a user break skipping the exit procedure"),
    ("start_program.cpp", "division_fault_offset = 0xFFFF", "division_fault_offset = 0xFFFE", "the division fault's report at another offset"),
    ("start_program.cpp", "program_internal::end_program(error_number(error_code::zero_divisor), true, division_fault_offset);",
     "platform::end_process(error_number(error_code::zero_divisor));", "the division fault skipping the end sequence"),
    ("start_program.cpp", "run_error(error_code::stack_overflow, where);", "run_error(error_code::real_overflow, where);",
     "a stack overflow reported as 205"),
    ("start_program.cpp", "    open_stream(input_stream, mode_input);\n", "", "the input never opened"),
    ("start_program.cpp", "    if (program_ending) return;\n    switch", "    switch",
     "a break in the end sequence starting it again"),
    ("check_io.cpp", "    program_internal::act_on_signal();\n", "", "a break not taken at the end of a statement"),
    ("check_io.cpp", "if (io_result != 0) run_error", "if (io_result > 101) run_error", "failures below 102 not reported"),
    ("div16.cpp", "divisor == -1", "divisor == 1", "dividing by 1 as a fault"),
    ("div16.cpp", "dividend == -32768 && divisor == -1", "dividend == -32767 && divisor == -1",
     "-32767 div -1 as a fault"),
    ("div16.cpp", "run_error(error_code::zero_divisor, where);", "run_error(error_code::real_overflow, where);",
     "a zero divisor reported as 205"),
    ("program_state.cpp", "std::uint16_t exit_code = 0;", "std::uint16_t exit_code = 1;", "the exit code set from the start"),
    ("program_state.cpp", "error_location_t error_location = {0, 0};", "error_location_t error_location = {0, 1};",
     "a location set from the start"),

    # The platform file: the error table, the retries, the signals.
    ("platform_linux.cpp", "const bool came_in = !noted_before && noted_signal != 0;", "const bool came_in = false;",
     "a break held since a wait that gave way lets the read wait for a line that never comes"),
    ("platform_linux.cpp", "case EIO: return error_code::device_failure;", "case EIO: return error_code::general_failure;",
     "EIO reported as 31"),
    ("platform_linux.cpp", "case EBADF: return error_code::invalid_handle;", "case EBADF: return error_code::general_failure;",
     "EBADF reported as 31"),
    ("platform_linux.cpp", "case ENOSPC:\n", "", "ENOSPC reported as 31"),
    ("platform_linux.cpp", "case EPIPE:\n", "", "EPIPE reported as 31"),
    ("platform_linux.cpp", "if (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK) return {0, error_of(errno)};",
     "if (errno != EAGAIN && errno != EWOULDBLOCK) return {0, error_of(errno)};", "an interrupted read failing"),
    ("platform_linux.cpp", "} else if (n == 0 || (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK)) {",
     "} else if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) {", "an interrupted write failing"),
    ("platform_linux.cpp", "if (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK) return {0, error_of(errno)};",
     "if (errno != EINTR) return {0, error_of(errno)};", "a non-blocking input failing instead of waited for"),
    ("platform_linux.cpp", "} else if (n == 0 || (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK)) {",
     "} else if (n == 0 || errno != EINTR) {", "a non-blocking output failing instead of waited for"),
    ("platform_linux.cpp", "        if (wait_for(fd, events)) return way::go;\n", "        return way::go;\n",
     "a handle that is not ready tried again and again"),
    ("platform_linux.cpp", "    pollfd p{fd, events, 0};\n    in_wait = 1;", "    pollfd p{fd, POLLIN, 0};\n    in_wait = 1;",
     "output waited for as though it were input"),
    ("platform_linux.cpp", "done = static_cast<std::uint16_t>(done + n);", "done = static_cast<std::uint16_t>(done + 1);",
     "a short write counted as one byte"),
    ("platform_linux.cpp", "return {done, n < 0 ? error_of(errno) : error_code::disk_full};",
     "if (n == 0) continue;\n            return {done, error_of(errno)};", "a write that takes nothing tried for ever"),
    ("platform_linux.cpp", "return {done, n < 0 ? error_of(errno) : error_code::disk_full};",
     "return {done, n < 0 ? error_of(errno) : error_code::none};", "a write that takes nothing taken as done"),
    ("platform_linux.cpp", "if (isatty(handle)) ended_terminal = handle;", "", "Ctrl-D not remembered"),
    ("platform_linux.cpp", "install(SIGPIPE, SIG_IGN);", "install(SIGPIPE, SIG_DFL);", "a broken pipe killing the program"),
    ("platform_linux.cpp", "install(SIGXFSZ, SIG_IGN);", "install(SIGXFSZ, SIG_DFL);", "a file size limit killing the program"),
    ("platform_linux.cpp", "sigfillset(&action.sa_mask);", "sigemptyset(&action.sa_mask);", "signal handlers open to other signals"),
    ("platform_linux.cpp", "        if (ignored_at_start(signal_number)) continue;\n", "",
     "a signal ignored at start taken over"),
    ("platform_linux.cpp", "    if (held == 0 && ending == 0) end_at_once(signal_number);\n", "",
     "a second break no longer ending at once"),
    ("platform_linux.cpp", "if (signal_number == SIGINT) _exit(interrupt_exit_code);", "if (signal_number == SIGINT) _exit(254);",
     "a second break ending with 254"),
    ("platform_linux.cpp", "info->si_code == FPE_INTDIV ||", "info->si_code == -1 ||",
     "a division by zero not taken for the division fault"),
    ("platform_linux.cpp", "!S_ISCHR(info.st_mode)", "S_ISCHR(info.st_mode)", "files taken for devices"),
    ("platform_linux.cpp", "return isatty(handle) ? handle_kind::terminal : handle_kind::device;",
     "return handle_kind::device;", "a terminal taken for another device"),
    ("platform_linux.cpp", "case ENXIO:\n", "", "ENXIO reported as 31"),
    ("platform_linux.cpp", "case EACCES:\n", "", "EACCES reported as 31"),
    ("platform_linux.cpp", "            if (noted != 0) end_at_once(noted);\n            return way::give_up;",
     "            if (noted != 0) end_at_once(noted);\n            return way::go;",
     "a program ending by a signal waiting for a reader that never reads"),
    ("platform_linux.cpp", "return signal_number == SIGINT ? host_signal::interrupt_key : host_signal::request_to_end;",
     "return host_signal::request_to_end;", "a break ending like a request to end"),

    # The real type: rounding, addition at the edges, multiplication, division, the
    # integer parts, comparison, the decimal forms, square root, sine and cosine.
    ("real_word.h", "(std::uint64_t{1} << (guard_bits - 1))", "((std::uint64_t{1} << (guard_bits - 1)) - 1)",
     "halves rounded down"),
    ("real_word.h", "if (working >> 48 != 0)", "if (working >> 49 != 0)", "the rounding carry lost"),
    ("real_word.h", "if (r.exponent <= 0) return {zero_value, error_code::none};",
     "if (r.exponent < 0) return {zero_value, error_code::none};", "an exponent of 0 kept instead of zero"),
    ("real_word.h", "if (r.exponent >= 256) return {zero_value, error_code::real_overflow};",
     "if (r.exponent > 256) return {zero_value, error_code::real_overflow};", "exponent 256 not an overflow"),
    ("real_word.h", "return {{sign, r}, error_code::none};", "return {{positive_sign, r}, error_code::none};",
     "every rounded result positive"),
    ("real_word.h", "constexpr bool is_zero(real_word x) { return (x & exponent_mask) == 0; }",
     "constexpr bool is_zero(real_word x) { return (x & 0x7F) == 0; }", "exponent 128 taken for zero"),
    ("real_chain.h", "return rounded_in_range(x.sign ^ y.sign, product_of(x.v, y.v)).value;",
     "return rounded_in_range(x.sign, product_of(x.v, y.v)).value;", "a chain product taking the sign of its first factor"),
    ("real_chain.h", "if (d >= addition_reach) return big;", "if (d >= addition_reach - 1) return big;",
     "a chain sum dropping an operand 40 places down"),
    ("real_chain.h", "x.v.working >= c.v.working", "x.v.working > c.v.working", "a value equal to its bound not at least it"),
    ("real_add.h", "if (d >= addition_reach) return {big, error_code::none};",
     "if (d >= addition_reach - 1) return {big, error_code::none};", "an operand 40 places down dropped"),
    ("real_add.h", "inline constexpr int addition_reach = 41;", "inline constexpr int addition_reach = 42;",
     "an operand 41 places down still added"),
    ("real_add.h", "const bool small_wins = small_w >= big.v.working;",
     "const bool small_wins = small_w > big.v.working;", "the sign of an equal difference taken from the other operand"),
    ("real_add.h", "        if (exponent <= 0) return zero_value;\n", "",
     "a difference below the smallest value not zero"),
    ("real_add.h", "const int shift = std::countl_zero(working) - 16;", "const int shift = std::countl_zero(working) - 15;",
     "a difference normalized one place too far"),
    ("real_add.h", "return {big.exponent + static_cast<int>(carry), working >> carry};",
     "return {big.exponent, working >> carry};", "the carry of a sum not raising the exponent"),
    ("real_add.h", "return {small_wins ? small.sign : big.sign, {exponent, working << shift}};",
     "return {big.sign, {exponent, working << shift}};", "a difference taking the sign of the larger exponent"),
    ("real_add.cpp", "sub_words(word_of(x), word_of(y))", "add_words(word_of(x), word_of(y))", "subtraction adding"),
    ("real_mul.h", "product >> 87", "product >> 86", "a product normalized at the wrong bit"),
    ("real_mul.h", "x.exponent + y.exponent - exponent_bias + static_cast<int>(top)",
     "x.exponent + y.exponent - exponent_bias + 1 + static_cast<int>(top)", "a product twice too large"),
    ("real_mul.h", "round_and_pack((x ^ y) & sign_mask, product_of(", "round_and_pack(x & sign_mask, product_of(",
     "a product taking the sign of its first factor"),
    ("real_div.h", "const unsigned wide = mx >= my ? 1u : 0u;\n    const std::uint64_t quotient = narrow",
     "const unsigned wide = mx > my ? 1u : 0u;\n    const std::uint64_t quotient = narrow", "equal significands divided wrongly"),
    ("real_div.h", "return {x.exponent - y.exponent + exponent_bias - 1 + static_cast<int>(wide)",
     "return {x.exponent - y.exponent + exponent_bias + static_cast<int>(wide)", "a quotient twice too large"),
    ("real_div.h", "round_and_pack((x ^ y) & sign_mask, quotient_of(", "round_and_pack(x & sign_mask, quotient_of(",
     "a quotient taking the sign of its dividend"),
    ("real_div.cpp", "if (is_zero(word_of(y))) return {Real6{}, error_code::zero_divisor};",
     "if (is_zero(word_of(y))) return {Real6{}, error_code::real_overflow};", "a real zero divisor reported as 205"),
    ("real_round.cpp", "exponent_of_two_32 = exponent_bias + 32;", "exponent_of_two_32 = exponent_bias + 33;",
     "2^32 accepted by round and trunc"),
    ("real_round.cpp", "round_half_away && e >= exponent_bias - 1", "round_half_away && e > exponent_bias - 1",
     "one half not rounded up"),
    ("real_round.cpp", "largest_positive_magnitude = largest_negative_magnitude - 1;",
     "largest_positive_magnitude = largest_negative_magnitude;", "2^31 accepted for a positive value"),
    ("real_round.cpp", "e >= exponent_bias ? significand", "e > exponent_bias ? significand", "one truncated to zero"),
    ("real_int.h", "if (exponent >= integral_exponent) return x;", "if (exponent > integral_exponent) return x;",
     "the integer part of 2^39 and above cut"),
    ("real_int.h", "if (exponent < exponent_bias) return 0;", "if (exponent < exponent_bias - 1) return 0;",
     "the integer part of a half not zero"),
    ("real_int.cpp", "Real6 real_frac(Real6 x) { return real_of_word(fraction_part(word_of(x))); }",
     "Real6 real_frac(Real6 x) { return real_of_word(integer_part(word_of(x))); }", "frac giving the integer part"),
    ("real_compare.h", "kx < ky ? real_order::less", "kx <= ky ? real_order::less", "equal values ordered as less"),
    ("real_compare.h", "return is_negative(x) ? ~key : key;", "return is_negative(x) ? -key : key;",
     "negative zero and plus zero ordered apart"),
    ("real_compare.cpp", "compare_words(real_internal::word_of(x), real_internal::word_of(y))",
     "compare_words(real_internal::word_of(y), real_internal::word_of(x))", "comparison turned round"),
    ("real_from_integer.cpp", "with_sign(word_of_integer(magnitude), n < 0)",
     "with_sign(word_of_integer(magnitude), n < -1)", "-1 converted without its sign"),
    ("real_word.h", "return {positive_sign, {exponent_bias - 1 + width, n << (48 - width)}};",
     "return {positive_sign, {exponent_bias + width, n << (48 - width)}};", "integers converted twice too large"),
    ("real_pow10.h", "return word_of_working({exponent_bias - 1 + bits, kept << guard_bits});",
     "return word_of_working({exponent_bias - 2 + bits, kept << guard_bits});", "every power of ten half as large"),
    ("real_pow10.h", "kept += static_cast<std::uint64_t>(n >> (dropped - 1)) & 1;", "",
     "large powers of ten truncated, not rounded"),
    ("real_pow10.h", "if (m < -38 || m > 38) return {0, error_code::real_overflow};",
     "if (m < -38 || m > 37) return {0, error_code::real_overflow};", "10^38 refused as a scale"),
    ("real_pow10.h", "if (m < -38 || m > 38) return {0, error_code::real_overflow};",
     "if (m < -37 || m > 38) return {0, error_code::real_overflow};", "10^-38 refused as a scale"),
    ("real_pow10.h", "    working += working >> 2;\n", "    working += working >> 3;\n", "times ten off"),
    ("real_digits.h", "if (k == -39) k = -38;", "", "the decimal exponent -39 kept"),
    ("real_digits.h", "if (v.exponent < exponent_bias) {", "if (v.exponent <= exponent_bias) {",
     "a one-digit value scaled once more"),
    ("real_digits.h", "int k = ((exponent_of(word) - (exponent_bias - 1)) * 77 + 5) >> 8;",
     "int k = ((exponent_of(word) - (exponent_bias - 1)) * 77 + 4) >> 8;", "the decimal exponent estimated one lower"),
    ("real_to_text.cpp", "(d.digits + unit / 2) / unit * unit", "(d.digits + unit / 2 - 1) / unit * unit",
     "a 5 after the last digit rounded down"),
    ("real_to_text.cpp", "int s = precision < -11 ? -11 : precision > 11 ? 11 : precision;",
     "int s = precision < -10 ? -10 : precision > 11 ? 11 : precision;", "the widest exponent form one digit short"),
    ("real_to_text.cpp", "text[n + 1] = d.exponent >= 0 ? '+' : '-';", "text[n + 1] = d.exponent > 0 ? '+' : '-';",
     "E-00 for a one-digit value"),
    ("real_to_text.cpp", "text[0] = negative ? '-' : ' ';", "text[0] = negative ? '-' : '+';", "a plus sign in the exponent form"),
    ("real_to_text.cpp", "if (digits == powers_of_ten[real_digit_count]) {", "if (false) {",
     "a carry out of the first digit not raising the exponent"),
    ("real_to_text.cpp", "const int integer_digits = exponent < 0 ? 1 : exponent + 1;",
     "const int integer_digits = exponent < 0 ? 1 : exponent;", "the fixed form one integer digit short"),
    ("real_digits.h", "constexpr std::uint64_t five_to_the_eleven = 48'828'125;",
     "constexpr std::uint64_t five_to_the_eleven = 48'828'124;", "the twelve digits from a factor one short"),
    ("real_digits.h", "scale = ((std::uint64_t{1} << 40) + 9'999) / 10'000;", "scale = (std::uint64_t{1} << 40) / 10'000;",
     "the digit pairs from a factor rounded down"),
    ("text_to_real.cpp", "x.value < -largest_exponent || x.value > largest_exponent)",
     "x.value < -largest_exponent || x.value > largest_exponent + 1)", "the exponent 64 accepted"),
    ("text_to_real.cpp", "x.value < -largest_exponent || x.value > largest_exponent)",
     "x.value < -largest_exponent - 1 || x.value > largest_exponent)", "the exponent -64 accepted"),
    ("text_to_real.cpp", "x.value < -largest_exponent || x.value > largest_exponent)",
     "x.value < -largest_exponent || x.value > largest_exponent - 1)", "the exponent 63 refused"),
    ("text_to_real.cpp", "x.value < -largest_exponent || x.value > largest_exponent)",
     "x.value < -largest_exponent + 1 || x.value > largest_exponent)", "the exponent -63 refused"),
    ("text_to_real.cpp", "if (m < first_scaling) {", "if (m < first_scaling - 1) {",
     "the scaling split one step later"),
    ("text_to_real.cpp", "negative && !is_zero(magnitude.word) ? negative_sign", "negative ? negative_sign",
     "a negative zero read"),
    ("text_to_real.cpp", "if (next < exact_integer_limit) [[likely]] {",
     "if (next <= exact_integer_limit) [[likely]] {", "2^40 kept in the exact stretch"),
    ("text_to_real.cpp", "if (c != '+' && c != '-' && c != ' ') return false;",
     "if (c != '+' && c != '-') return false;", "a leading blank refused"),
    ("text_to_real.cpp", "if (!token.at('E') && !token.at('e')) return {0, false};",
     "if (!token.at('E')) return {0, false};", "a lower-case e refused"),
    ("text_to_real.cpp", "overflow = true;", "overflow = false;", "an overflow of the digits accepted"),
    ("text_to_real.cpp", "const word_result sum = add_words(tenfold.word, word_of_integer(digit));",
     "const word_result sum = tenfold;", "a digit beyond the exact stretch dropped"),
    ("real_sqrt.cpp", "const int threshold = estimate_exponent - 20;", "const int threshold = estimate_exponent - 10;",
     "the square root's iteration stopped early"),
    ("real_sqrt.cpp", "if (is_negative(x)) return {Real6{}, error_code::invalid_operation};",
     "if (is_negative(x)) return {Real6{}, error_code::real_overflow};", "the root of a negative number reported as 205"),
    ("real_sin.h", "smallest_series_exponent = 108", "smallest_series_exponent = 109", "small sines computed by the series"),
    ("real_sin.cpp", "for (int k = 1; k < 7; ++k) {", "for (int k = 1; k < 6; ++k) {", "the sine series one term short"),
    ("real_sin.cpp", "    if (v.sign != positive_sign) v = plus(v, two_pi_value);\n", "",
     "a negative angle not turned positive"),
    ("real_sin.cpp", "if (half_turn && v.v.exponent != 0) v = negated_value(v);", "if (half_turn) v = negated_value(v);",
     "the zero of a half turn negated"),
    ("real_sin.cpp", "const bool half_turn = at_least(v, pi_value);", "const bool half_turn = at_least(v, two_pi_value);",
     "the second half turn not folded"),
    ("real_cos.cpp", "    if (t.v.exponent != 0) t = negated_value(t);\n", "", "the cosine's sign flipped"),

    # The tools: console-exercises, real6 and its line generator.
    ("console_exercises.cpp", "return failure == ENOENT ? 127 : 126;", "return failure == ENOENT ? 126 : 126;",
     "a missing program ending with 126"),
    ("console_exercises.cpp", "if (names_only) {", "if (!names_only) {", "the listing and the names swapped"),
    ("console_exercises.cpp", "getopt_long(argc, argv, \"+lh\", options, nullptr)", "getopt_long(argc, argv, \"+l\", options, nullptr)",
     "-h not taken for --help"),
    ("console_exercises.cpp", "        return command_line::exit_usage;\n", "        return 1;\n",
     "an unknown program ending with 1"),
    ("answer.cpp", "constexpr std::size_t quoted_limit = 40;", "constexpr std::size_t quoted_limit = 39;",
     "a quoted token cut one byte early"),
    ("answer.cpp", "put(\"error \");", "put(\"error: \");", "an error answer with a colon"),
    ("answer.cpp", "for (int back = 0; back < 3 &&", "for (int back = 0; back < 0 &&", "a quoted token cut inside a character"),
    ("answer.cpp", "    bad_ = true;\n", "", "bad input not remembered"),
    ("visible_text.h", "if (lead >= 0x20 && lead < 0x7F)", "if (lead >= 0x20 && lead <= 0x7F)", "DEL shown raw"),
    ("visible_text.h", "if (lead >= 0x20 && lead < 0x7F)", "if (lead >= 0x1B && lead < 0x7F)", "ESC shown raw"),
    ("visible_text.h", "return lead == '\\\\' ? 0 : 1;", "return 1;", "a typed backslash not doubled"),
    ("visible_text.h", "if (lead == 0xC2) low = 0xA0;", "", "the C1 controls in UTF-8 shown raw"),
    ("visible_text.h", "if (lead == 0xE0) low = 0xA0;", "", "an overlong three-byte form shown raw"),
    ("visible_text.h", "if (lead == 0xED) high = 0x9F;", "", "a surrogate shown raw"),
    ("visible_text.h", "if (lead == 0xF0) low = 0x90;", "", "an overlong four-byte form shown raw"),
    ("visible_text.h", "if (lead == 0xF4) high = 0x8F;", "", "a code point above U+10FFFF shown raw"),
    ("visible_text.h", "if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;", "if (byte(i) < 0x80) return 0;",
     "a character's third byte taken above BF"),
    ("visible_text.h", "if (text.size() < length ||", "if (text.size() + 1 < length ||",
     "a character cut at the end read beyond the text"),
    ("visible_text.h", "constexpr std::string_view names = \"abtnvfre\\\\\";", "constexpr std::string_view names = \"abtnvfrE\\\\\";",
     "ESC escaped as \\\\E"),
    ("visible_text.h", "room[3] = digits[byte & 0xF];", "room[3] = digits[byte >> 4];", "a hexadecimal escape's low digit wrong"),
    ("command_line.h", "if (argument.substr(0, 2) != \"--\") {", "if (argument.substr(0, 1) != \"-\") {",
     "a wrong short option reported as a long one"),
    ("command_line.h", "    } else if (optopt == 0) {", "    } else if (optopt != 0) {",
     "an unknown long option and one given an argument swapped"),
    ("answer.cpp", "command_line::put_visible(shown, [this](std::string_view piece) { put(piece); });", "put(shown);",
     "a token of the input quoted raw"),
    ("console_exercises.cpp", "command_line::report_quoted(command_name, \"no program named \", argv[optind],",
     "std::fprintf(stderr, \"%s: no program named '%s'\", command_name, argv[optind]);\n        std::fprintf(stderr, \"%s\",",
     "an unknown program's name quoted raw"),
    ("command_line.h", "if (std::fflush(stdout) == 0 && std::ferror(stdout) == 0) return 0;",
     "std::fflush(stdout);\n    return 0;", "a command's own failed write ending as done"),
    ("command_line.h", "std::fprintf(stderr, \"%s: write error: %s\\n\"", "std::fprintf(stdout, \"%s: write error: %s\\n\"",
     "a command's own failed write told to the output that failed"),
    ("console_exercises.cpp", "    return command_line::finish_output(command_name);\n}", "    std::fflush(stdout);\n    return 0;\n}",
     "the listing's failed write ending as done"),
    ("command_line.h", "inline constexpr int exit_usage = 2;", "inline constexpr int exit_usage = 1;",
     "a wrong option ending with 1"),
    ("command_line.h", "std::fprintf(stderr, \"Try '%s --help' for more information.\\n\", name);",
     "std::fprintf(stdout, \"Try '%s --help' for more information.\\n\", name);", "the hint after a wrong option on standard output"),
    ("answer.h", "bool bad() const { return bad_; }", "bool bad() const { return false; }",
     "bad input as arguments not told apart"),
    ("digits.h", "static_cast<std::uint8_t>(c - 'A' + 10)", "static_cast<std::uint8_t>(c - 'A' + 11)",
     "the tool's upper-case hexadecimal digits off by one"),
    ("digits.h", "c >= 'a' && c <= 'f'", "c >= 'a' && c <= 'e'", "the tool's f not a digit"),
    ("digits.h", "pairs[2 * b + 1] = digits[b & 0xF];", "pairs[2 * b + 1] = digits[b & 0x7];", "the tool's low hex digit wrong"),
    ("failure.cpp", "report_line(std::string(what) + \": \" + std::strerror(error));",
     "report_line(std::string(what) + \" \" + std::strerror(error));", "the tool's report without its colon"),
    ("failure.h", "exit_bad_input = 1", "exit_bad_input = 3", "bad input ending with 3"),
    ("failure.h", "exit_io_failure = 2", "exit_io_failure = 1", "a failed read or write ending with 1"),
    ("host_io.h", "pollfd ready{fd, POLLIN, 0};", "pollfd ready{fd, POLLOUT, 0};",
     "the tool waiting for the wrong event on non-blocking input"),
    ("host_io.h", "pollfd ready{fd, POLLOUT, 0};", "pollfd ready{fd, POLLIN, 0};",
     "the tool waiting for the wrong event on non-blocking output"),
    ("lines.cpp", "for (char c : std::string_view(\"\\n\\r\"))", "for (char c : std::string_view(\"\\n\"))",
     "the tool's CR not a line end"),
    ("lines.cpp", "for (char c : std::string_view(\" \\t\\v\\f\"))", "for (char c : std::string_view(\" \\t\\v\"))",
     "the tool's form feed not a blank"),
    ("lines.cpp", "        if (errno == EINTR) continue;\n", "", "the tool's interrupted read failing"),
    ("lines.cpp", "if (line.count < token_limit) {", "if (line.count < token_limit - 1) {", "the tool's last operand lost"),
    ("lines.cpp", "        if (length > line_limit) {\n            if (!answer_too_long()) return exit_io_failure;",
     "        if (length >= line_limit) {\n            if (!answer_too_long()) return exit_io_failure;",
     "a line of exactly the limit too long"),
    ("lines.cpp", "        wait_until_readable(STDIN_FILENO);\n", "", "the tool spinning on non-blocking input"),
    ("lines.h", "line_limit = 4096", "line_limit = 4095", "the tool's line limit one lower"),
    ("operands.cpp", "if (token.size() == 12) {", "if (token.size() >= 12) {", "13 hexadecimal digits read as a real"),
    ("operands.cpp", "const bool fits = digits.size() <= 11", "const bool fits = digits.size() <= 10",
     "an 11-digit integer refused"),
    ("operands.cpp", "while (digits.size() > 1 && digits.front() == '0')", "while (digits.size() > 2 && digits.front() == '0')",
     "leading zeros kept"),
    ("operations.cpp", "{\"trunc\", 1, unary<console::real_trunc_core>}", "{\"trunc\", 1, unary<console::real_round_core>}",
     "trunc rounding"),
    ("operations.cpp", "order == console::real_order::less ? \"-1\"", "order == console::real_order::greater ? \"-1\"",
     "cmp turned round"),
    ("operations.cpp", "out.put(op->operand_count == 1 ? \" operand, not \" : \" operands, not \");",
     "out.put(\" operands, not \");", "one operand called operands"),
    ("operations.cpp", "} else if (count > tokens.size()) {", "} else if (count > tokens.size() + 1) {",
     "too many operands not noticed"),
    ("operations.cpp", "console::real_result square(Real6 x) { return console::real_mul_core(x, x); }",
     "console::real_result square(Real6 x) { return console::real_add_core(x, x); }", "sqr doubling"),
    ("operations.h", "token_limit = 4", "token_limit = 5", "the tool keeping one token more"),
    ("output.cpp", "return held < block || hand_over_output();", "return held < 64 || hand_over_output();",
     "the tool writing in small blocks"),
    ("output.cpp", "    if (failed) return false;\n", "", "the tool writing again after a failed write"),
    ("output.cpp", "            wait_until_writable(STDOUT_FILENO);\n", "", "the tool spinning on non-blocking output"),
    ("output.cpp", "} else if (n < 0 && errno == EINTR) {\n            continue;", "} else if (n < 0 && errno == EINTR + 1000) {\n            continue;",
     "the tool's interrupted write failing"),
    ("real6.cpp", "        report_line(out.text());\n        return exit_bad_input;",
     "        report_line(out.text());\n        return exit_answered;", "bad input as arguments ending with 0"),
    ("real6.cpp", "return optind < argc ? run_arguments(argc - optind, argv + optind) : run_lines();",
     "return optind + 1 < argc ? run_arguments(argc - optind, argv + optind) : run_lines();",
     "an operation without operands read as lines"),
    ("text_operations.cpp", "if (value < -32768 || value > 32767) {", "if (value < -32768 || value > 32766) {",
     "a width of 32767 refused"),
    ("text_operations.cpp", "    stream.buffer_pos = 0;\n    return 0;\n}\n\n// The context of an input",
     "    return 0;\n}\n\n// The context of an input", "a bound stream's bytes kept after they are taken"),
    ("text_operations.cpp", "if (const std::int16_t code = console::take_io_result(); code != 0) {",
     "if (const std::int16_t code = console::io_result; code != 0) {", "from_text leaving its error for the next line"),
    ("operation_lines.h", "if (kind == 98) token.pop_back();", "", "the generator making no 11-digit token"),
    ("real6_lines.cpp", "if (block.size() >= 1 << 16) {", "if (block.size() >= 1 << 12) {", "the generator writing smaller blocks"),

    # The programs: their texts, their formulas, their pauses and bounds.
    ("addition.cpp", "d = add16(a, b);", "d = sub16(a, b);", "addition subtracting"),
    ("addition.cpp", "    pause(input_stream);\n", "", "addition without its closing pause"),
    ("addition.cpp", "write(output_stream, \"b=\"_cp866);", "write(output_stream, \"b= \"_cp866);", "addition's prompt changed"),
    ("cformula.cpp", "c = mul16(sum_sq, sum_sq);", "c = mul16(sum_sq, a);", "cformula's c wrong"),
    ("cformula.cpp", "f = real_sqrt(real_from_integer(c));", "f = real_sqrt(real_from_integer(sum_sq));", "cformula's root of another value"),
    ("cformula.cpp", "write_line(output_stream, \"f=\"_cp866, real_field{f, 17, -1});",
     "write_line(output_stream, \"f=\"_cp866, real_field{f, 16, -1});", "cformula's field one narrower"),
    ("derivative.cpp", "n = sub16(g, 1);", "n = sub16(g, 2);", "derivative's power wrong"),
    ("derivative.cpp", "write(output_stream, \"n=\"_cp866, n);", "write_line(output_stream, \"n=\"_cp866, n);",
     "derivative's n ending its line"),
    ("formulas.cpp", "d = sub16(add16(add16(mul16(b, 2), mul16(b, 4)), a), 3);", "d = sub16(add16(add16(mul16(b, 2), mul16(b, 4)), a), 2);",
     "formulas' d wrong"),
    ("formulas.cpp", "f = sub16(add16(mul16(c, d), 6), 20);", "f = sub16(add16(mul16(c, d), 6), 21);", "formulas' f wrong"),
    ("funcvalue.cpp", "d = real_cos(a);", "d = real_sin(a);", "funcvalue's sine for cosine"),
    ("funcvalue.cpp", "    pause(input_stream);\n", "", "funcvalue without its closing pause"),
    ("hypotenuse.cpp", "d_sq = mul16(d, d);", "d_sq = mul16(d, s);", "hypotenuse's second square wrong"),
    ("hypotenuse.cpp", "g = real_sqrt(sum_real);", "g = sum_real;", "hypotenuse without its root"),
    ("quadratic.cpp", "four_a_c = mul16(shl16(a, 2), c);", "four_a_c = mul16(shl16(a, 1), c);", "quadratic's discriminant wrong"),
    ("quadratic.cpp", "disc_abs = abs16(disc);", "disc_abs = disc;", "quadratic's discriminant not made positive"),
    ("quadratic.cpp", "d = low16(real_round(j));", "d = low16(real_trunc(j));", "quadratic's root truncated"),
    ("quadratic.cpp", "num2 = add16(neg16(b), d);", "num2 = sub16(neg16(b), d);", "quadratic's x2 wrong"),
    ("rootdiff.cpp", "h = real_sub(g, d);", "h = real_sub(d, g);", "rootdiff's difference turned round"),
    ("rootdiff.cpp", "d = real_sqrt(g);", "d = real_sqr(g);", "rootdiff squaring"),
    ("rootofsquares.cpp", "e = real_add(a, d);", "e = real_sub(a, d);", "rootofsquares subtracting"),
    ("rootofsquares.cpp", "d = real_sqr(c);", "d = real_sqr(b);", "rootofsquares squaring the wrong value"),
    ("matrixmax.cpp", "if (matrix[row - 1][column - 1] > maximum)", "if (matrix[row - 1][column - 1] >= maximum)",
     "matrixmax taking an equal element"),
    ("matrixmax.cpp", "if (matrix[row - 1][column - 1] > maximum)", "if (matrix[row - 1][column - 1] < maximum)",
     "matrixmax finding the minimum"),
    ("matrixmax.cpp", "maximum = matrix[0][0];", "maximum = 0;", "matrixmax starting from zero"),
    ("matrixmax.cpp", "    row_bound = n < 10 ? n : 10;\n    for (row = 1; row <= row_bound; ++row) {\n        column_bound = n < 10 ? n : 10;\n        for (column = 1; column <= column_bound; ++column) {\n            write_line",
     "    row_bound = n < 9 ? n : 9;\n    for (row = 1; row <= row_bound; ++row) {\n        column_bound = n < 10 ? n : 10;\n        for (column = 1; column <= column_bound; ++column) {\n            write_line",
     "matrixmax reading nine rows at most"),
    ("matrixmax.cpp", "stack_check(4);", "stack_check(0);", "matrixmax's locals not counted"),
    ("matrixprint.cpp", "column_bound = column_count < 10 ? column_count : 10;\n        for (column = 1; column <= column_bound; ++column) {\n            write(",
     "column_bound = column_count < 10 ? column_count : 10;\n        for (column = 1; column < column_bound; ++column) {\n            write(",
     "matrixprint showing a column less"),
    ("matrixprint.cpp", "        write_line(output_stream);\n", "", "matrixprint's rows on one line"),
    ("matrixprint.cpp", "read_line(input_stream, row_count, column_count);", "read_line(input_stream, column_count, row_count);",
     "matrixprint's sizes swapped"),
]

# Faults that no input can show, and why. A fault listed here that the suite catches is
# reported, so that its reason goes.
EQUIVALENT = {
    "the zero of a half turn negated":
        "a chain value of exponent 0 becomes the word 0 whatever its sign, so the negated zero is the same zero",
    "matrixmax taking an equal element":
        "an element equal to the maximum replaces it by the same value: the maximum printed is the same",
    "matrixmax's locals not counted":
        "512 or 516 bytes asked of a stack of megabytes: no stack that a test can give the process lies between",
    "the exit code set from the start":
        "end_program sets the exit code before anything reads it, and nothing else reads it",
    "a location set from the start":
        "end_program sets the location before an exit procedure runs, and nothing else reads it",
    "the generator making no 11-digit token":
        "real6_lines only makes input for the benchmarks and the Windows cross-check, which gives the same lines to both"
        " builds; no test of the tool or the programs reads what it makes",
    "the generator writing smaller blocks":
        "the same bytes in other blocks; real6_lines only makes input for the benchmarks and the Windows cross-check",
    "the decimal text's buffer set first":
        "every byte of the text that is used is written before it is read; the first byte only starts out otherwise",
    "a failed open with code 1 left open":
        "the only open operations are the standard one and a binding's, and neither fails",
    "the bytes of a failed read taken":
        "the platform layer gives a count of 0 with every failed read, so the count is 0 either way",
    "a stack of exactly the need accepted":
        "the free stack is counted from where the frame lies, which no test can set to the byte",
    "the sign of an equal difference taken from the other operand":
        "equal working values give a difference of 0, which is returned as zero before its sign is looked at",
    "a difference below the smallest value not zero":
        "cancellation deep enough to reach exponent 0 needs exponents at most one apart, which leaves the guard bits"
        " empty: the rounding cannot lift it, and round_and_pack gives the same zero",
    "equal significands divided wrongly":
        "the quotient of equal significands, 2^48 in the narrower form, is brought back by the rounding step's carry"
        " to the same value",
    "2^32 accepted by round and trunc":
        "a value of exponent 161 is at least 2^32, which the range check against 2^31 that follows refuses as well",
    "the integer part of 2^39 and above cut":
        "at exponent 168 the mask of fraction bits is empty, so the value comes back whole either way",
    "an 11-digit integer refused":
        "an integer of 11 digits after its leading zeros is at least 10^10, which the conversion refuses with the"
        " same answer",
    "leading zeros kept":
        "a zero left before the last digit changes neither whether the token fits nor its value",
    "the tool writing in small blocks":
        "the same bytes in the same order, every answer out before the tool reads on; only the number of writes"
        " differs, a matter for the benchmarks",
    "the tool writing again after a failed write":
        "every caller stops at the first failed hand-over and ends the tool, so none comes back to write again",
    "signal handlers open to other signals":
        "the noted signals' handler only reads and sets flags of sig_atomic_t; a second signal taken in the middle of"
        " it leaves the flags, and the end, as the two one after the other do in one order or the other, and the"
        " system picks the order of two signals that come together itself: no sequence of signals tells them apart",
    "a break in the end sequence starting it again":
        "once the end has begun (end_program calls platform::begin_end) the platform hands over no signal, so the"
        " program layer's own test is a second guard that no input can reach",
}

# Source files with no fault, and why.
UNPLANTED = {
    "platform_web.cpp": "built only by the web preset; this sweep builds and tests the Linux edition",
    "platform_win32.cpp": "built only by the Windows preset; this sweep builds and tests the Linux edition",
    "platform.h": "declarations only: a change there fails the build",
    "program_internal.h": "declarations only: a change there fails the build",
    "real_mul.cpp": "one line that names the multiplication for the checked form; real_mul.h holds the work",
    "operands.h": "declarations only",
    "output.h": "declarations only",
    "text_operations.h": "declarations only",
}

SOURCE_ROOTS = ("console", "tools", "exercises")
SWEPT_ROOTS = ("console/src", "tools", "exercises")  # every source file here has a fault or a reason
WARNINGS = "-Wall -Wextra -Wpedantic -Wconversion -Wsign-conversion -Wshadow"
QUICK_EXCLUDE = "Gigabyte|^package\\."  # the packaging tests build the tree again: only for survivors
FULL_EXCLUDE = "Gigabyte"

# A fault can make a program write without end, and a test that ctest stops early leaves
# its files: they go into the copy's own temporary folder, none larger than this.
FILE_SIZE_LIMIT = 256 << 20


def limit_file_size():
    resource.setrlimit(resource.RLIMIT_FSIZE, (FILE_SIZE_LIMIT, FILE_SIZE_LIMIT))


def run(command, cwd, env=None, preexec_fn=None):
    return subprocess.run(command, cwd=cwd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                          errors="replace", env=env, preexec_fn=preexec_fn)


def source_files(root):
    found = {}
    for top in SOURCE_ROOTS:
        for folder, _, files in os.walk(os.path.join(root, top)):
            for name in files:
                if name.endswith((".cpp", ".h")):
                    found.setdefault(name, []).append(os.path.join(folder, name))
    return found


def find_file(files, name):
    paths = files.get(name, [])
    return paths[0] if len(paths) == 1 else None


def stale_reason(files, name, before):
    """Why a fault cannot be planted, or None; with the lines that come closest."""
    paths = files.get(name, [])
    if len(paths) != 1:
        return f"{len(paths)} files are named {name}"
    text = open(paths[0], encoding="utf-8").read()
    n = text.count(before)
    if n == 1:
        return None
    first = before.strip().splitlines()[0] if before.strip() else before
    if n > 1:
        return f"the text occurs {n} times: make it longer ({first!r})"
    lines = [line.strip() for line in text.splitlines()]
    close = difflib.get_close_matches(first.strip(), lines, n=2, cutoff=0.5)
    hint = "; closest: " + " | ".join(repr(c) for c in close) if close else "; nothing close"
    return f"the text is gone ({first!r}){hint}"


def failed_tests(ctest_output):
    return re.findall(r"^\s*\d+ - (\S+)", ctest_output, re.MULTILINE)


class Copy:
    """One copy of the tree with its own build, its own temporary folder and its own ctest."""

    def __init__(self, work, index, source_list, source, jobs):
        self.root = os.path.join(work, f"copy{index}")
        self.tree = os.path.join(self.root, "src")
        self.build = os.path.join(self.root, "build")
        self.scratch = os.path.join(self.root, "tmp")
        self.jobs = jobs
        os.makedirs(self.scratch)
        for name in source_list:
            os.makedirs(os.path.dirname(os.path.join(self.tree, name)), exist_ok=True)
            shutil.copy2(os.path.join(source, name), os.path.join(self.tree, name))
        self.files = source_files(self.tree)

    def configure(self):
        done = run(["cmake", "-S", self.tree, "-B", self.build, "-G", "Ninja", "-DCMAKE_BUILD_TYPE=RelWithDebInfo",
                    "-DCMAKE_CXX_FLAGS=" + WARNINGS], self.root)
        return done.returncode == 0, done.stdout

    def build_and_test(self, exclude):
        built = run(["cmake", "--build", self.build, "-j", str(self.jobs)], self.root)
        if built.returncode != 0:
            return None, built.stdout
        shutil.rmtree(self.scratch)
        os.makedirs(self.scratch)
        ctest = ["ctest", "-j", str(self.jobs), "--timeout", "120", "--stop-on-failure", "-E", exclude]
        tested = run(ctest, self.build, env=dict(os.environ, TMPDIR=self.scratch), preexec_fn=limit_file_size)
        return tested.returncode == 0, tested.stdout

    def rerun(self, tests):
        """Runs these tests once more: a test that fails without a fault and then passes
        is a flaky one, to be named and mended, not a reason to stop."""
        # A parameterised test's name goes on after a blank with its parameter.
        names = "^(" + "|".join(re.escape(t) for t in tests) + ")( |$)"
        tested = run(["ctest", "-j", str(self.jobs), "--timeout", "120", "-R", names], self.build,
                     env=dict(os.environ, TMPDIR=self.scratch), preexec_fn=limit_file_size)
        return tested.returncode == 0 and bool(tests), tested.stdout

    def plant(self, fault):
        """Plants the fault, runs the suite, takes the fault out; returns the outcome."""
        name, before, after, what = fault
        path = find_file(self.files, name)
        text = open(path, encoding="utf-8").read()
        open(path, "w", encoding="utf-8").write(text.replace(before, after))
        flaky = []
        try:
            passed, output = self.build_and_test(QUICK_EXCLUDE)
            if passed is False:
                # A fault fails its tests every time; a test that passes when run again
                # failed by chance, and the fault is judged on the whole suite instead.
                caught_by = failed_tests(output)
                again, _ = self.rerun(caught_by)
                if again:
                    flaky = caught_by
                    passed = True
            if passed:
                passed, output = self.build_and_test(FULL_EXCLUDE)
                # The same for the whole suite: the packaging tests build the tree again
                # and are the first to run out of time on a busy machine.
                if passed is False:
                    caught_by = failed_tests(output)
                    again, _ = self.rerun(caught_by)
                    if again:
                        flaky += caught_by
                        passed = True
        finally:
            open(path, "w", encoding="utf-8").write(text)
        note = f" (failed by chance first: {', '.join(flaky)})" if flaky else ""
        if passed is None:
            return "no build", ""
        if passed:
            return "survived", note
        return "caught", (", ".join(failed_tests(output)[:3]) or "the suite") + note


def unplanted_files(files, faults):
    planted = {f[0] for f in faults}
    missing = []
    for name, paths in sorted(files.items()):
        in_sweep = any(os.sep + root + os.sep in os.sep + os.path.relpath(p, start=ROOT) for p in paths
                       for root in SWEPT_ROOTS)
        if in_sweep and name not in planted and not UNPLANTED.get(name):
            missing.append(name)
    return missing


ROOT = subprocess.run(["git", "rev-parse", "--show-toplevel"], cwd=os.path.dirname(os.path.abspath(__file__)),
                      stdout=subprocess.PIPE, text=True, check=True).stdout.strip()


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--only", nargs="*", help="plant only the faults whose file or description holds one of these")
    parser.add_argument("--keep", action="store_true", help="keep the temporary copies")
    parser.add_argument("--copies", type=int, default=3, help="copies of the tree that plant faults side by side (3)")
    parser.add_argument("--jobs", type=int, default=4, help="build and ctest jobs in each copy (4)")
    parser.add_argument("--check", action="store_true", help="only list the faults whose text is no longer there once")
    args = parser.parse_args()

    files = source_files(ROOT)
    stale = [(f, why) for f in FAULTS if (why := stale_reason(files, f[0], f[1]))]
    for (name, _, _, what), why in stale:
        print(f"STALE      {name}: {what}: {why}")
    unlisted = [what for what in EQUIVALENT if what not in {f[3] for f in FAULTS}]
    for what in unlisted:
        print(f"UNUSED     an equivalence names no fault: {what}")
    missing = unplanted_files(files, FAULTS)
    for name in missing:
        print(f"NO FAULT   {name}: plant faults in it, or say in UNPLANTED why not")
    if args.check:
        print(f"{len(FAULTS)} faults in {len({f[0] for f in FAULTS})} files; {len(stale)} stale")
        sys.exit(1 if stale or unlisted else 0)

    chosen = [f for f in FAULTS if f not in [s[0] for s in stale] and
              (not args.only or any(word in f[0] or word in f[3] for word in args.only))]
    work = tempfile.mkdtemp(prefix="plant-faults-")
    listed = subprocess.run(["git", "ls-files", "-z", "--cached", "--others", "--exclude-standard"], cwd=ROOT,
                            stdout=subprocess.PIPE, check=True).stdout.split(b"\0")
    source_list = [n.decode() for n in listed if n and os.path.exists(os.path.join(ROOT, n.decode()))]
    copies = [Copy(work, i, source_list, ROOT, args.jobs) for i in range(max(1, min(args.copies, len(chosen) or 1)))]

    def prepare(copy, results, index):
        ok, output = copy.configure()
        if ok:
            passed, output = copy.build_and_test(FULL_EXCLUDE if index == 0 else QUICK_EXCLUDE)
            if passed is False:
                flaky = failed_tests(output)
                passed, output = copy.rerun(flaky)
                if passed:
                    print(f"FLAKY      without a fault, passed when run again: {', '.join(flaky)}", flush=True)
            ok = bool(passed)
        results[index] = (ok, output)

    results = [None] * len(copies)
    threads = [threading.Thread(target=prepare, args=(c, results, i)) for i, c in enumerate(copies)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    for ok, output in results:
        if not ok:
            sys.exit("the suite does not pass without a planted fault:\n" + output[-3000:])

    todo = queue.Queue()
    for fault in chosen:
        todo.put(fault)
    outcomes = {}
    lock = threading.Lock()

    def work_on(copy):
        while True:
            try:
                fault = todo.get_nowait()
            except queue.Empty:
                return
            outcome, by = copy.plant(fault)
            name, _, _, what = fault
            if outcome == "survived" and what in EQUIVALENT:
                outcome = "equivalent"
            with lock:
                outcomes[fault] = outcome
                line = {"caught": f"caught     {name}: {what} -- by {by}",
                        "equivalent": f"equivalent {name}: {what} -- {EQUIVALENT.get(what)}",
                        "survived": f"SURVIVED   {name}: {what}{by}",
                        "no build": f"NO BUILD   {name}: {what}"}[outcome]
                if outcome == "caught" and what in EQUIVALENT:
                    line += " (listed as equivalent: its reason must go)"
                print(line, flush=True)

    threads = [threading.Thread(target=work_on, args=(c,)) for c in copies]
    for t in threads:
        t.start()
    for t in threads:
        t.join()

    if args.keep:
        print("kept: " + work)
    else:
        shutil.rmtree(work)

    print("\nfile                       planted caught equivalent survived")
    for name in sorted({f[0] for f in chosen}):
        mine = [outcomes.get(f) for f in chosen if f[0] == name]
        survived = [f[3] for f in chosen if f[0] == name and outcomes.get(f) == "survived"]
        print(f"{name:26} {len(mine):7} {mine.count('caught'):6} {mine.count('equivalent'):10} {len(survived):8}"
              + ("   " + "; ".join(survived) if survived else ""))
    values = list(outcomes.values())
    print(f"\n{len(values)} faults planted: {values.count('caught')} caught, {values.count('equivalent')} equivalent,"
          f" {values.count('survived')} survived, {values.count('no build')} did not build; {len(stale)} stale")
    bad = values.count("survived") + values.count("no build") + len(stale)
    sys.exit(1 if bad else 0)


if __name__ == "__main__":
    main()
