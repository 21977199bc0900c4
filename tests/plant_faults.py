#!/usr/bin/env python3
"""Plants single-token faults in the console library, one at a time, and runs the suite on
each: a fault that the suite does not notice shows a behaviour no test checks.

    tests/plant_faults.py [--only NAME...] [--keep]

Works on a copy of the working tree in a temporary folder (the tree itself is never
touched), builds it once, checks that the suite passes there, then for each fault:
replaces one token, rebuilds, runs ctest, puts the token back. Prints one line per fault
(caught by which tests, or SURVIVED) and the survivors at the end. Run by hand; it takes
a few minutes on 15 cores.

Each fault names its file by name, found anywhere under console/, and a piece of text that
occurs exactly once in it, so a moved file still works; a piece that is no longer there is
reported as STALE, to be brought up to date with the code.
"""
import argparse
import os
import re
import resource
import shutil
import subprocess
import sys
import tempfile

# (area, file, before, after, what the fault does)
FAULTS = [
    # The input layer: tokens, integers, line ends, the refill.
    ("input", "text_stream.h", "integer_token_limit = 32", "integer_token_limit = 31",
     "the integer token limit one lower"),
    ("input", "read_token.cpp", "count == limit ?", "count + 1 == limit ?",
     "a token cut one byte early"),
    ("input", "stream_internal.h", "byte <= 32 && byte != end_of_file_mark", "byte < 32 && byte != end_of_file_mark",
     "the space no longer a blank"),
    ("input", "text_stream.h", "end_of_file_mark = 26", "end_of_file_mark = 27",
     "the end-of-file mark moved by one"),
    ("input", "end_read_line.cpp", "if (byte == 10) return scan_step::consume_and_stop;",
     "if (byte == 10) return scan_step::stop;", "an LF line end left in the input"),
    ("input", "end_read_line.cpp", "if (byte == 13)", "if (byte == 12)",
     "a CR no longer a line end"),
    ("input", "end_read_line.cpp", "byte == 10 ? scan_step::consume_and_stop : scan_step::stop",
     "byte == 10 ? scan_step::consume_and_stop : scan_step::consume_and_stop",
     "the byte after a lone CR swallowed"),
    ("input", "integer_from_text.cpp", "accumulator >> 28 != 0", "accumulator >> 29 != 0",
     "hexadecimal overflow test one bit late"),
    ("input", "integer_from_text.cpp", "accumulator >= 1u << 28", "accumulator >= 1u << 27",
     "decimal overflow test a bit early"),
    ("input", "integer_from_text.cpp", "bytes[i] <= '9'", "bytes[i] < '9'",
     "the digit 9 not a digit"),
    ("input", "integer_from_text.cpp", "byte - 'A' + 10", "byte - 'A' + 11",
     "upper-case hexadecimal digits off by one"),
    ("input", "integer_from_text.cpp", "if (negative) accumulator = 0u - accumulator;\n            bool",
     "if (!negative) accumulator = 0u - accumulator;\n            bool", "the sign of a decimal integer flipped"),
    ("input", "end_read_line.cpp", "if (stream.buffer_pos + 1 == stream.buffer_end)", "if (false)",
     "a CR at the end of a refill waiting for the next byte"),
    ("input", "stream_internal.h", "if (after_cr && stream.buffer[stream.buffer_pos] == 10)", "if (false)",
     "the LF of a CR LF split by a refill not taken with its CR"),
    ("input", "read_integer.cpp", "keep_failure(error_code::invalid_number)",
     "keep_failure(error_code::not_open_for_output)", "a bad integer token reported as 105"),
    ("input", "read_real.cpp", "keep_failure(error_code::invalid_number)",
     "keep_failure(error_code::not_open_for_output)", "a bad real token reported as 105"),

    # The stream: the buffer, the hand-over, the ends of a statement.
    ("stream", "stream_binding.h", "stream_buffer_size = 128", "stream_buffer_size = 127",
     "the buffer one byte smaller"),
    ("stream", "store_bytes.cpp", "if (fill > 0)", "if (fill > 1)", "a field one space short"),
    ("stream", "store_bytes.cpp", "stream.buffer_pos == stream.buffer_size", "stream.buffer_pos == stream.buffer_size - 1",
     "the buffer handed over one byte early"),
    ("stream", "end_write.cpp", "if (stream.flush_op != nullptr && io_result == 0)",
     "if (stream.flush_op != nullptr && io_result != 0)", "a prompt not flushed to a terminal"),
    ("stream", "end_write.cpp", "if (usable && stream.flush_op != nullptr)", "if (!usable && stream.flush_op != nullptr)",
     "a line not flushed to a terminal"),
    ("stream", "hand_over.cpp", "stream.buffer_pos = 0;", "stream.buffer_pos = stream.buffer_pos;",
     "a hand-over that keeps its bytes"),
    ("stream", "hand_over.cpp", "0xC0 | (c >> 6)", "0xC0 | (c >> 5)", "a wrong first UTF-8 byte at a terminal"),
    ("stream", "hand_over.cpp", "return t.count == n ? 0 :", "return t.count == n ? 1 :",
     "a complete hand-over reported as failed"),
    ("stream", "hand_over.cpp", "if (stream.lost_output == 0) return false;", "return false;",
     "output after a lost hand-over still written"),
    ("stream", "close_stream.cpp", "stream.handle > 4", "stream.handle > 0", "standard output closed at the end"),
    ("stream", "open_stream.cpp", "stream.handle = 1;", "stream.handle = 2;", "output to standard error"),
    ("stream", "decimal_text.cpp", "if (value < 0) *--first = '-';", "if (value < -1) *--first = '-';",
     "-1 written without its sign"),

    # The program frame: the report, the ends, the stack check, the user break.
    ("program", "end_program.cpp", "number / 10 % 10", "number / 10 % 9", "the report's tens digit wrong"),
    ("program", "end_program.cpp", "shift >= 0", "shift > 0", "the report's last hex digit dropped"),
    ("program", "end_program.cpp", "exit_code == 0 && !located", "exit_code != 0 && !located",
     "a failed last hand-over ending as success"),
    ("program", "end_program.cpp", "exit_procedure = nullptr;\n", "\n", "the exit procedure run for ever"),
    ("program", "start_program.cpp", "+ 512", "+ 511", "the stack reserve one byte smaller"),
    ("program", "start_program.cpp", "need > 0xFFFF", "need > 0x10000", "a 64 KiB stack need accepted"),
    ("program", "start_program.cpp", "free_stack_bytes() <= need", "free_stack_bytes() < need",
     "a stack of exactly the need accepted"),
    ("program", "start_program.cpp", "platform::end_process(255)", "platform::end_process(254)",
     "a user break ending with 254"),
    ("program", "start_program.cpp", "output_stream.buffer_pos != 0", "output_stream.buffer_pos > 1",
     "a user break losing a single pending byte"),
    ("program", "check_io.cpp", "platform::act_on_signals();\n", "\n",
     "a break not taken at the end of a statement"),
    ("program", "start_program.cpp", "    detail::program_ending = 1;\n    hand_over_pending_output();\n}",
     "    detail::program_ending = 1;\n}", "a request to end losing the pending output"),
    ("program", "start_program.cpp", "detail::end_program(255, false, 0);", "platform::end_process(255);",
     "a user break skipping the exit procedure"),
    ("program", "start_program.cpp", "division_fault_offset = 0xFFFF", "division_fault_offset = 0xFFFE",
     "the division fault's report at another offset"),
    ("program", "div16.cpp", "divisor == -1", "divisor == 1", "dividing by 1 as a fault"),

    # The platform file: the error table, the retries, the signals.
    ("platform", "platform_linux.cpp", "case EIO: return error_code::device_failure;",
     "case EIO: return error_code::general_failure;", "EIO reported as 31"),
    ("platform", "platform_linux.cpp", "case EBADF: return error_code::invalid_handle;",
     "case EBADF: return error_code::general_failure;", "EBADF reported as 31"),
    ("platform", "platform_linux.cpp", "case ENOSPC:\n", "", "ENOSPC reported as 31"),
    ("platform", "platform_linux.cpp", "case EPIPE:\n", "", "EPIPE reported as 31"),
    ("platform", "platform_linux.cpp", "if (errno == EINTR) continue;", "if (errno == EINTR) return {0, error_code::none};",
     "an interrupted read taken as the end of the input"),
    ("platform", "platform_linux.cpp", "} else if (n < 0 && errno == EINTR) {", "} else if (n < 0 && errno == EINTR + 1000) {",
     "an interrupted write given up"),
    ("platform", "platform_linux.cpp", "if (errno == EAGAIN || errno == EWOULDBLOCK) {\n            wait_until_ready(handle, POLLIN);",
     "if (errno == EWOULDBLOCK + 1000) {\n            wait_until_ready(handle, POLLIN);",
     "a non-blocking input failing instead of waited for"),
    ("platform", "platform_linux.cpp", "done = static_cast<std::uint16_t>(done + n);",
     "done = static_cast<std::uint16_t>(done + 1);", "a short write counted as one byte"),
    ("platform", "platform_linux.cpp", "if (isatty(handle)) ended_terminal = handle;", "",
     "Ctrl-D not remembered"),
    ("platform", "platform_linux.cpp", "install(SIGPIPE, SIG_IGN);", "install(SIGPIPE, SIG_DFL);",
     "a broken pipe killing the program"),
    ("platform", "platform_linux.cpp", "install(SIGXFSZ, SIG_IGN);", "install(SIGXFSZ, SIG_DFL);",
     "a file size limit killing the program"),
    ("platform", "platform_linux.cpp", "sigfillset(&action.sa_mask);", "sigemptyset(&action.sa_mask);",
     "signal handlers open to other signals"),
    ("platform", "platform_linux.cpp", "if (!ignored_at_start(signal_number))", "if (true)",
     "a signal ignored at start taken over"),
    ("platform", "platform_linux.cpp", "if (noted_signal != 0) {", "if (noted_signal == 12345) {",
     "a second break no longer ending at once"),
    ("platform", "platform_linux.cpp", "info->si_code == FPE_INTDIV ||", "info->si_code == -1 ||",
     "a division by zero not taken for the division fault"),
    ("platform", "platform_linux.cpp", "!S_ISCHR(info.st_mode)", "S_ISCHR(info.st_mode)",
     "files taken for devices"),

    # The real rounding and the integer rounding of reals.
    ("real", "real_word.h", "(std::uint64_t{1} << (guard_bits - 1))", "((std::uint64_t{1} << (guard_bits - 1)) - 1)",
     "halves rounded down"),
    ("real", "real_word.h", "if (working >> 48 != 0)", "if (working >> 49 != 0)", "the rounding carry lost"),
    ("real", "real_word.h", "if (r.exponent <= 0) return {0, error_code::none};",
     "if (r.exponent < 0) return {0, error_code::none};", "an exponent of 0 kept instead of zero"),
    ("real", "real_word.h", "if (r.exponent >= 256) return {0, error_code::real_overflow};",
     "if (r.exponent > 256) return {0, error_code::real_overflow};", "exponent 256 not an overflow"),
    ("real", "real_chain.h", "if (r.exponent <= 0 || r.exponent >= 256) return zero_value;",
     "if (r.exponent < 0 || r.exponent >= 256) return zero_value;", "a chain value of exponent 0 kept"),
    ("real", "real_round.cpp", "e > 160", "e > 161", "2^32 accepted by round and trunc"),
    ("real", "real_round.cpp", "round_half_away && e >= 128", "round_half_away && e > 128",
     "one half not rounded up"),
    ("real", "real_round.cpp", "(std::uint64_t{1} << 31) - 1", "(std::uint64_t{1} << 31)",
     "2^31 accepted for a positive value"),
]

WARNINGS = "-Wall -Wextra -Wpedantic -Wconversion -Wsign-conversion -Wshadow"


def run(command, cwd, env=None, preexec_fn=None):
    return subprocess.run(command, cwd=cwd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                          errors="replace", env=env, preexec_fn=preexec_fn)


# A fault can make a program write without end, and a test that ctest stops early leaves
# its files: they go into the copy's own temporary folder, none larger than this.
FILE_SIZE_LIMIT = 256 << 20


def limit_file_size():
    resource.setrlimit(resource.RLIMIT_FSIZE, (FILE_SIZE_LIMIT, FILE_SIZE_LIMIT))


def find_file(root, name):
    found = []
    for folder, _, files in os.walk(os.path.join(root, "console")):
        if name in files:
            found.append(os.path.join(folder, name))
    return found[0] if len(found) == 1 else None


def failed_tests(ctest_output):
    return re.findall(r"^\s*\d+ - (\S+)", ctest_output, re.MULTILINE)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--only", nargs="*", help="plant only the faults whose description contains one of these")
    parser.add_argument("--keep", action="store_true", help="keep the temporary copy")
    parser.add_argument("--jobs", default=str(os.cpu_count() or 4))
    parser.add_argument("--exclude", default="Gigabyte", help="tests left out, a ctest regular expression")
    parser.add_argument("--check", action="store_true", help="only list the faults whose text is no longer there")
    args = parser.parse_args()

    source = subprocess.run(["git", "rev-parse", "--show-toplevel"], cwd=os.path.dirname(os.path.abspath(__file__)),
                            stdout=subprocess.PIPE, text=True, check=True).stdout.strip()
    if args.check:
        for area, name, before, after, what in FAULTS:
            path = find_file(source, name)
            if path is None or open(path, encoding="utf-8").read().count(before) != 1:
                print(f"STALE     {area:9} {name}: {what}")
        print(f"{len(FAULTS)} faults")
        return
    work = tempfile.mkdtemp(prefix="plant-faults-")
    tree = os.path.join(work, "src")
    build = os.path.join(work, "build")
    scratch = os.path.join(work, "tmp")
    os.makedirs(scratch)
    files = subprocess.run(["git", "ls-files", "-z", "--cached", "--others", "--exclude-standard"], cwd=source,
                           stdout=subprocess.PIPE, check=True).stdout.split(b"\0")
    for name in filter(None, files):
        name = name.decode()
        if not os.path.exists(os.path.join(source, name)):
            continue
        os.makedirs(os.path.dirname(os.path.join(tree, name)), exist_ok=True)
        shutil.copy2(os.path.join(source, name), os.path.join(tree, name))

    configure = run(["cmake", "-S", tree, "-B", build, "-G", "Ninja", "-DCMAKE_BUILD_TYPE=RelWithDebInfo",
                     "-DCMAKE_CXX_FLAGS=" + WARNINGS], work)
    if configure.returncode != 0:
        sys.exit("configure failed:\n" + configure.stdout)
    ctest = ["ctest", "-j", args.jobs, "--timeout", "120", "--stop-on-failure", "-E", args.exclude]

    def build_and_test():
        built = run(["cmake", "--build", build, "-j", args.jobs], work)
        if built.returncode != 0:
            return None, built.stdout
        tested = run(ctest, build, env=dict(os.environ, TMPDIR=scratch), preexec_fn=limit_file_size)
        return tested.returncode == 0, tested.stdout

    passed, output = build_and_test()
    if not passed:
        sys.exit("the suite does not pass without a planted fault:\n" + output[-3000:])

    survivors = []
    for area, name, before, after, what in FAULTS:
        if args.only and not any(word in what for word in args.only):
            continue
        path = find_file(tree, name)
        text = open(path, encoding="utf-8").read() if path else ""
        if text.count(before) != 1:
            print(f"STALE     {area:9} {name}: {what} (the text to change is not there once)", flush=True)
            continue
        open(path, "w", encoding="utf-8").write(text.replace(before, after))
        try:
            passed, output = build_and_test()
        finally:
            open(path, "w", encoding="utf-8").write(text)
            shutil.rmtree(scratch)
            os.makedirs(scratch)
        if passed is None:
            print(f"NO BUILD  {area:9} {name}: {what}", flush=True)
        elif passed:
            print(f"SURVIVED  {area:9} {name}: {what}", flush=True)
            survivors.append(f"{area} {name}: {what}")
        else:
            caught = failed_tests(output)
            print(f"caught    {area:9} {name}: {what} -- by {', '.join(caught[:3]) or 'the suite'}", flush=True)

    run(["cmake", "--build", build, "-j", args.jobs], work)
    if args.keep:
        print("kept: " + work)
    else:
        shutil.rmtree(work)
    print(f"\n{len(survivors)} survived:" if survivors else "\nnone survived")
    for s in survivors:
        print("  " + s)


if __name__ == "__main__":
    main()
