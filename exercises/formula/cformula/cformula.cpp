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

    write_line(output_stream, "Введите числа А и В, они подставятся под формулу С2=А2+В2"_cp866);
    write(output_stream, "a="_cp866);
    read_line(input_stream, a);
    write(output_stream, "b="_cp866);
    read_line(input_stream, b);
    sum_sq = add16(mul16(a, a), mul16(b, b));
    c = mul16(sum_sq, sum_sq);
    write_line(output_stream, "Ответ"_cp866);
    write_line(output_stream, "c="_cp866, c);
    pause(input_stream);

    write_line(output_stream, "f- (с) под корнем"_cp866);
    f = real_sqrt(real_from_integer(c));
    write_line(output_stream, "f="_cp866, f);
    pause(input_stream);

    stop_program(0);
}
