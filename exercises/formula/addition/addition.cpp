// addition: reads two integers a and b and prints their sum d, in 16-bit arithmetic.
#include <console/console.h>

using namespace console;

static std::int16_t a, b, d;

int main() {
    start_program();
    stack_check(0);

    write_line(output_stream, "введите 2 числа a,b"_cp866);
    write(output_stream, "a="_cp866);
    read_line(input_stream, a);
    write(output_stream, "b="_cp866);
    read_line(input_stream, b);
    d = add16(a, b);
    write_line(output_stream, "d="_cp866, d);
    pause(input_stream);

    stop_program(0);
}
