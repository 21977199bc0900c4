// funcvalue: reads a real a and prints d, the cosine of a in radians. The line after d
// calls it the logarithm of a; the dialogue is kept as it stands. The "a" of the prompt
// text and the "d" are Latin, the last letter of the explanation is the Cyrillic "а".
#include <console/console.h>

using namespace console;

static Real6 a, d;

int main() {
    start_program();
    stack_check(0);

    write_text(output_stream, "введите число a"_cp866); end_write_line(output_stream); check_io();
    write_text(output_stream, "a="_cp866); end_write(output_stream); check_io();
    a = read_real(input_stream); end_read_line(input_stream); check_io();
    d = real_cos(a);
    write_text(output_stream, "d="_cp866); write_real(output_stream, d, 17, -1); end_write_line(output_stream); check_io();
    write_text(output_stream, "d-это логарифм числа а"_cp866); end_write_line(output_stream); check_io();
    end_read_line(input_stream); check_io();

    stop_program(0);
}
