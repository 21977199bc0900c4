// funcvalue: reads a real a and prints d, the cosine of a in radians. The line after d
// calls it the logarithm of a; the dialogue is kept as it stands. The "a" of the prompt
// text and the "d" are Latin, the last letter of the explanation is the Cyrillic "а".
#include <console/console.h>

using namespace console;

static Real6 a, d;

int main() {
    start_program();
    stack_check(0);

    write_line(output_stream, "введите число a"_cp866);
    write(output_stream, "a="_cp866);
    read_line(input_stream, a);
    d = real_cos(a);
    write_line(output_stream, "d="_cp866, d);
    write_line(output_stream, "d-это логарифм числа а"_cp866);
    pause(input_stream);

    stop_program(0);
}
