// formulas: a chain of three integer formulas, each using the one before:
// d = a + b·6 − 3, c = d − a + 4, f = c·d + 6 − 20, all in 16-bit arithmetic.
#include <console/console.h>

using namespace console;

static std::int16_t a, b, d, c, f;

int main() {
    start_program();
    stack_check(0);

    write_text(output_stream, "введите 2 числа a,b"_cp866); end_write_line(output_stream); check_io();
    write_text(output_stream, "a="_cp866); end_write(output_stream); check_io();
    a = low16(read_integer(input_stream)); end_read_line(input_stream); check_io();
    write_text(output_stream, "b="_cp866); end_write(output_stream); check_io();
    b = low16(read_integer(input_stream)); end_read_line(input_stream); check_io();

    write_text(output_stream, "после этого d=a+b*6-3"_cp866); end_write_line(output_stream); check_io();
    d = sub16(add16(add16(mul16(b, 2), mul16(b, 4)), a), 3);
    write_text(output_stream, "d="_cp866); write_integer(output_stream, d); end_write_line(output_stream); check_io();

    write_text(output_stream, "после c=d-a+4"_cp866); end_write_line(output_stream); check_io();
    c = add16(sub16(d, a), 4);
    write_text(output_stream, "c="_cp866); write_integer(output_stream, c); end_write_line(output_stream); check_io();

    write_text(output_stream, "находим f=c*d+6-20"_cp866); end_write_line(output_stream); check_io();
    f = sub16(add16(mul16(c, d), 6), 20);
    write_text(output_stream, "f="_cp866); write_integer(output_stream, f); end_write_line(output_stream); check_io();

    write_text(output_stream, "ответы"_cp866); end_write_line(output_stream); check_io();
    write_text(output_stream, "d="_cp866); write_integer(output_stream, d); end_write_line(output_stream); check_io();
    write_text(output_stream, "c="_cp866); write_integer(output_stream, c); end_write_line(output_stream); check_io();
    write_text(output_stream, "f="_cp866); write_integer(output_stream, f); end_write_line(output_stream); check_io();
    end_read_line(input_stream); check_io();

    stop_program(0);
}
