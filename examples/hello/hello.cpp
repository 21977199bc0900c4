// hello: asks for a whole number n and prints n·n, in 16-bit arithmetic, and the square
// root of n as a real; then waits for Enter. A negative n has no root and ends the
// program with run-time error 207.
#include <console/console.h>

using namespace console;

static std::int16_t n, square;
static Real6 root;

int main() {
    start_program();
    stack_check(0);

    write_line(output_stream, "Здравствуйте! Введите целое число"_cp866);
    write(output_stream, "n="_cp866);
    read_line(input_stream, n);
    square = mul16(n, n);
    write_line(output_stream, "n*n="_cp866, square);
    root = real_sqrt(real_from_integer(n));
    write_line(output_stream, "корень из n="_cp866, real_field{root, 17, -1});
    pause(input_stream);

    stop_program(0);
}
