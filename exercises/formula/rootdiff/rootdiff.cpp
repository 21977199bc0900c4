// rootdiff: reads a real g and prints its square root d and the difference h = g − d.
// A negative g has no root and ends the program.
#include <console/console.h>

using namespace console;

static Real6 g, d, h;

int main() {
    start_program();
    stack_check(0);

    write_text(output_stream, "Введите число, корень которого Вы хотите узнать"_cp866); end_write_line(output_stream); check_io();
    write_text(output_stream, "g="_cp866); end_write(output_stream); check_io();
    g = read_real(input_stream); end_read_line(input_stream); check_io();
    d = real_sqrt(g);
    write_text(output_stream, "d="_cp866); write_real(output_stream, d, 17, -1); end_write_line(output_stream); check_io();
    write_text(output_stream, "после, это подставляется под формулу h=g-d"_cp866); end_write_line(output_stream); check_io();
    h = real_sub(g, d);
    write_text(output_stream, "h="_cp866); write_real(output_stream, h, 17, -1); end_write_line(output_stream); check_io();
    end_read_line(input_stream); check_io();

    stop_program(0);
}
