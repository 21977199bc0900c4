// formulas: a chain of three integer formulas, each using the one before:
// d = a + b·6 − 3, c = d − a + 4, f = c·d + 6 − 20, all in 16-bit arithmetic.
#include <console/console.h>

using namespace console;

static std::int16_t a, b, d, c, f;

int main() {
    start_program();
    stack_check(0);

    write_line(output_stream, "введите 2 числа a,b"_cp866);
    write(output_stream, "a="_cp866);
    read_line(input_stream, a);
    write(output_stream, "b="_cp866);
    read_line(input_stream, b);

    write_line(output_stream, "после этого d=a+b*6-3"_cp866);
    d = sub16(add16(add16(mul16(b, 2), mul16(b, 4)), a), 3);
    write_line(output_stream, "d="_cp866, d);

    write_line(output_stream, "после c=d-a+4"_cp866);
    c = add16(sub16(d, a), 4);
    write_line(output_stream, "c="_cp866, c);

    write_line(output_stream, "находим f=c*d+6-20"_cp866);
    f = sub16(add16(mul16(c, d), 6), 20);
    write_line(output_stream, "f="_cp866, f);

    write_line(output_stream, "ответы"_cp866);
    write_line(output_stream, "d="_cp866, d);
    write_line(output_stream, "c="_cp866, c);
    write_line(output_stream, "f="_cp866, f);
    pause(input_stream);

    stop_program(0);
}
