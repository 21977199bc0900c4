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

    write_text(output_stream, "Здравствуйте! Введите целое число"_cp866); end_write_line(output_stream); check_io();
    write_text(output_stream, "n="_cp866); end_write(output_stream); check_io();
    n = low16(read_integer(input_stream)); end_read_line(input_stream); check_io();
    square = mul16(n, n);
    write_text(output_stream, "n*n="_cp866); write_integer(output_stream, square); end_write_line(output_stream); check_io();
    root = real_sqrt(real_from_integer(n));
    write_text(output_stream, "корень из n="_cp866); write_real(output_stream, root, 17, -1); end_write_line(output_stream); check_io();
    end_read_line(input_stream); check_io();

    stop_program(0);
}
