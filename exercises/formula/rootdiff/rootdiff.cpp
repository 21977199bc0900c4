// rootdiff: reads a real g and prints its square root d and the difference h = g − d.
// A negative g has no root and ends the program.
#include <console/console.h>

using namespace console;

static Real6 g, d, h;

int main() {
    start_program();
    stack_check(0);

    write_line(output_stream, "Введите число, корень которого Вы хотите узнать"_cp866);
    write(output_stream, "g="_cp866);
    read_line(input_stream, g);
    d = real_sqrt(g);
    write_line(output_stream, "d="_cp866, d);
    write_line(output_stream, "после, это подставляется под формулу h=g-d"_cp866);
    h = real_sub(g, d);
    write_line(output_stream, "h="_cp866, h);
    pause(input_stream);

    stop_program(0);
}
