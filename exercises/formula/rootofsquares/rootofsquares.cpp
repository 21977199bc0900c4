// rootofsquares: reads two reals b and c, prints their squares a and d, their sum e and
// its square root g, each with a line that explains it, and pauses after each result.
// The labels are Latin; in the explanations the letters in parentheses are Cyrillic
// except (d), and so is the first letter of "е - это сумма".
#include <console/console.h>

using namespace console;

static Real6 b, a, c, d, e, g;

int main() {
    start_program();
    stack_check(0);

    write_line(output_stream, "Введите (в) и оно возведется в квадрат"_cp866);
    write(output_stream, "b="_cp866);
    read_line(input_stream, b);
    a = real_sqr(b);
    write_line(output_stream, "(а - это (в) в квадрате)"_cp866);
    write_line(output_stream, "a="_cp866, a);
    pause(input_stream);

    write_line(output_stream, "Введите (с) и оно возведется в квадрат"_cp866);
    write(output_stream, "c="_cp866);
    read_line(input_stream, c);
    d = real_sqr(c);
    write_line(output_stream, "d="_cp866, d);
    pause(input_stream);
    write_line(output_stream, "(d - это (с) в квадрате)"_cp866);

    e = real_add(a, d);
    write_line(output_stream, "e="_cp866, e);
    pause(input_stream);
    write_line(output_stream, "е - это сумма (а) и (d)"_cp866);

    g = real_sqrt(e);
    write_line(output_stream, "g="_cp866, g);
    pause(input_stream);
    write_line(output_stream, "g - это корень (е)"_cp866);
    pause(input_stream);

    stop_program(0);
}
