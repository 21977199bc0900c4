/*
 * Prints the sum of 2 and 3 and the square root of 2 between start_program and stop_program,
 * calling check_io after each line.
 */
#include <console/console.h>

using namespace console;

int main() {
    start_program();
    stack_check(0);
    write_text(output_stream, "сумма="_cp866); write_integer(output_stream, add16(2, 3)); end_write_line(output_stream); check_io();
    write_text(output_stream, "x="_cp866); write_real(output_stream, real_sqrt(real_from_integer(2)), 17, -1); end_write_line(output_stream); check_io();
    stop_program(0);
}
