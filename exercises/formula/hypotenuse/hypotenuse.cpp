// hypotenuse: reads integer legs s and d and prints g, the square root of s·s + d·d. The
// squares and their sum are 16-bit; a sum that wrapped below zero ends the program.
#include <console/console.h>

using namespace console;

static std::int16_t s, d, s_sq, d_sq;
static Real6 sum_real, g;

int main() {
    start_program();
    stack_check(0);

    write_text(output_stream, "Введите s и d:"_cp866); end_write_line(output_stream); check_io();
    write_text(output_stream, "s="_cp866); end_write(output_stream); check_io();
    s = low16(read_integer(input_stream)); end_read_line(input_stream); check_io();
    s_sq = mul16(s, s);
    write_text(output_stream, "d="_cp866); end_write(output_stream); check_io();
    d = low16(read_integer(input_stream)); end_read_line(input_stream); check_io();
    d_sq = mul16(d, d);
    sum_real = real_from_integer(add16(s_sq, d_sq));
    g = real_sqrt(sum_real);
    write_text(output_stream, "g="_cp866); write_real(output_stream, g, 17, -1); end_write_line(output_stream); check_io();
    end_read_line(input_stream); check_io();

    stop_program(0);
}
