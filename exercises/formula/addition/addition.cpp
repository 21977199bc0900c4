// addition: reads two integers a and b and prints their sum d, in 16-bit arithmetic.
#include <console/console.h>

using namespace console;

static std::int16_t a, b, d;

int main() {
    start_program();
    stack_check(0);

    write_text(output_stream, "введите 2 числа a,b"_cp866); end_write_line(output_stream); check_io();
    write_text(output_stream, "a="_cp866); end_write(output_stream); check_io();
    a = low16(read_integer(input_stream)); end_read_line(input_stream); check_io();
    write_text(output_stream, "b="_cp866); end_write(output_stream); check_io();
    b = low16(read_integer(input_stream)); end_read_line(input_stream); check_io();
    d = add16(a, b);
    write_text(output_stream, "d="_cp866); write_integer(output_stream, d); end_write_line(output_stream); check_io();
    end_read_line(input_stream); check_io();

    stop_program(0);
}
