// signal_probe: a program on the console library for the signal tests, doing what no
// exercise does: it sets an exit procedure, computes and writes without waiting, or
// divides by zero with the built-in operator.
//
//   signal_probe exit-procedure   writes a line, then pauses
//   signal_probe slow-exit        the same, with an exit procedure that pauses too
//   signal_probe chained-exit     writes a line and stops; its exit procedure writes a
//                                 line, sets the usual one and pauses
//   signal_probe busy-writing     writes numbered lines without end
//   signal_probe many-lines       writes 3000 numbered lines, then stops
//   signal_probe every-byte       writes the bytes 32 to 255 as one line, then stops
//   signal_probe computing        writes a line, then computes without end and without a
//                                 statement
//   signal_probe divide           writes a one-byte prompt, then divides by zero
//   signal_probe divide-at-exit   writes a one-byte prompt and stops; its exit procedure
//                                 writes its line, then divides by zero
//   signal_probe divide-twice     the same, but the program divides by zero itself first
//   signal_probe prompt           writes a one-byte prompt, then pauses
//   signal_probe raise-divide     writes a one-byte prompt, then raises SIGFPE itself, as
//                                 the division helper of some processors does
//   signal_probe long-exit        writes a line and stops; its exit procedure writes
//                                 10000 numbered lines after its own
//   signal_probe no-stop          writes 30 numbered lines and returns from main
//                                 without stop_program
//
// The exit procedure writes "exit procedure ran" as the last line; every end runs it but
// a request to end (SIGTERM, SIGHUP).
#include <console/console.h>

#include <csignal>
#include <cstring>

using namespace console;

namespace {

void farewell() { write_line(output_stream, "exit procedure ran"_cp866); }

void slow_farewell() {
    farewell();
    pause(input_stream);
}

// Volatile, so that the compiler can neither fold the division nor replace it: it stays
// the processor's divide instruction, which faults on x86.
void chained_farewell() {
    write_line(output_stream, "first exit procedure"_cp866);
    exit_procedure = farewell;
    pause(input_stream);
}

void long_farewell() {
    farewell();
    for (std::int16_t i = 0; i < 10000; i = add16(i, 1)) write_line(output_stream, "farewell line "_cp866, i);
}

volatile int zero = 0;
volatile int dividend = 100;

void dividing_farewell() {
    farewell();
    const int quotient = dividend / zero;
    write_line(output_stream, static_cast<std::int16_t>(quotient));
}

}  // namespace

int main(int argc, char** argv) {
    start_program();
    stack_check(0);
    const char* mode = argc > 1 ? argv[1] : "";
    exit_procedure = farewell;

    if (std::strcmp(mode, "slow-exit") == 0) exit_procedure = slow_farewell;
    if (std::strcmp(mode, "divide-at-exit") == 0 || std::strcmp(mode, "divide-twice") == 0) {
        exit_procedure = dividing_farewell;
        write(output_stream, ">"_cp866);
    }
    if (std::strcmp(mode, "divide-twice") == 0) {
        const int quotient = dividend / zero;
        write_line(output_stream, static_cast<std::int16_t>(quotient));
    }
    if (std::strcmp(mode, "chained-exit") == 0) {
        exit_procedure = chained_farewell;
        write_line(output_stream, "started"_cp866);
    }

    if (std::strcmp(mode, "exit-procedure") == 0 || std::strcmp(mode, "slow-exit") == 0) {
        write_line(output_stream, "started"_cp866);
        pause(input_stream);
    } else if (std::strcmp(mode, "busy-writing") == 0) {
        for (std::int16_t i = 0;; i = add16(i, 1)) write_line(output_stream, "line "_cp866, i);
    } else if (std::strcmp(mode, "many-lines") == 0) {
        for (std::int16_t i = 0; i < 3000; i = add16(i, 1)) write_line(output_stream, "line "_cp866, i);
    } else if (std::strcmp(mode, "every-byte") == 0) {
        std::uint8_t bytes[224];
        for (int i = 0; i < 224; ++i) bytes[i] = static_cast<std::uint8_t>(32 + i);
        write_line(output_stream, text{bytes, sizeof bytes});
    } else if (std::strcmp(mode, "computing") == 0) {
        write_line(output_stream, "computing"_cp866);
        for (;;) zero = zero + 0;
    } else if (std::strcmp(mode, "divide") == 0) {
        write(output_stream, ">"_cp866);
        const int quotient = dividend / zero;
        write_line(output_stream, static_cast<std::int16_t>(quotient));
    } else if (std::strcmp(mode, "raise-divide") == 0) {
        write(output_stream, ">"_cp866);
        std::raise(SIGFPE);
    } else if (std::strcmp(mode, "long-exit") == 0) {
        exit_procedure = long_farewell;
        write_line(output_stream, "started"_cp866);
    } else if (std::strcmp(mode, "no-stop") == 0) {
        for (std::int16_t i = 0; i < 30; i = add16(i, 1)) write_line(output_stream, "line "_cp866, i);
        return 0;
    } else if (std::strcmp(mode, "prompt") == 0) {
        write(output_stream, ">"_cp866);
        pause(input_stream);
    }
    stop_program(0);
}
