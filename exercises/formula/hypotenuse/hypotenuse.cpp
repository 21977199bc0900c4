// hypotenuse: reads integer legs s and d and prints g, the square root of s·s + d·d. The
// squares and their sum are 16-bit; a sum that wrapped below zero ends the program.
#include <console/console.h>

using namespace console;

static std::int16_t s, d, s_sq, d_sq;
static Real6 sum_real, g;

int main() {
    start_program();
    stack_check(0);

    write_line(output_stream, "Введите s и d:"_cp866);
    write(output_stream, "s="_cp866);
    read_line(input_stream, s);
    s_sq = mul16(s, s);
    write(output_stream, "d="_cp866);
    read_line(input_stream, d);
    d_sq = mul16(d, d);
    sum_real = real_from_integer(add16(s_sq, d_sq));
    g = real_sqrt(sum_real);
    write_line(output_stream, "g="_cp866, g);
    pause(input_stream);

    stop_program(0);
}
