// cformula: reads integers a and b and prints c = (a·a + b·b)·(a·a + b·b) in 16-bit
// arithmetic, then f, the square root of c as a real. A c that wrapped below zero has no
// root and ends the program. The capitals А, В, С of the opening text are Cyrillic, and
// so is the "с" in "(с)"; the labels a, b, c, f are Latin.
#include <console/console.h>

using namespace console;

static std::int16_t a, b, sum_sq, c;
static Real6 f;

int main() {
    start_program();
    stack_check(0);

    write_text(output_stream, "Введите числа А и В, они подставятся под формулу С2=А2+В2"_cp866); end_write_line(output_stream); check_io();
    write_text(output_stream, "a="_cp866); end_write(output_stream); check_io();
    a = low16(read_integer(input_stream)); end_read_line(input_stream); check_io();
    write_text(output_stream, "b="_cp866); end_write(output_stream); check_io();
    b = low16(read_integer(input_stream)); end_read_line(input_stream); check_io();
    sum_sq = add16(mul16(a, a), mul16(b, b));
    c = mul16(sum_sq, sum_sq);
    write_text(output_stream, "Ответ"_cp866); end_write_line(output_stream); check_io();
    write_text(output_stream, "c="_cp866); write_integer(output_stream, c); end_write_line(output_stream); check_io();
    end_read_line(input_stream); check_io();

    write_text(output_stream, "f- (с) под корнем"_cp866); end_write_line(output_stream); check_io();
    f = real_sqrt(real_from_integer(c));
    write_text(output_stream, "f="_cp866); write_real(output_stream, f, 17, -1); end_write_line(output_stream); check_io();
    end_read_line(input_stream); check_io();

    stop_program(0);
}
