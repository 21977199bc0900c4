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

    write_text(output_stream, "Введите (в) и оно возведется в квадрат"_cp866); end_write_line(output_stream); check_io();
    write_text(output_stream, "b="_cp866); end_write(output_stream); check_io();
    b = read_real(input_stream); end_read_line(input_stream); check_io();
    a = real_sqr(b);
    write_text(output_stream, "(а - это (в) в квадрате)"_cp866); end_write_line(output_stream); check_io();
    write_text(output_stream, "a="_cp866); write_real(output_stream, a, 17, -1); end_write_line(output_stream); check_io();
    end_read_line(input_stream); check_io();

    write_text(output_stream, "Введите (с) и оно возведется в квадрат"_cp866); end_write_line(output_stream); check_io();
    write_text(output_stream, "c="_cp866); end_write(output_stream); check_io();
    c = read_real(input_stream); end_read_line(input_stream); check_io();
    d = real_sqr(c);
    write_text(output_stream, "d="_cp866); write_real(output_stream, d, 17, -1); end_write_line(output_stream); check_io();
    end_read_line(input_stream); check_io();
    write_text(output_stream, "(d - это (с) в квадрате)"_cp866); end_write_line(output_stream); check_io();

    e = real_add(a, d);
    write_text(output_stream, "e="_cp866); write_real(output_stream, e, 17, -1); end_write_line(output_stream); check_io();
    end_read_line(input_stream); check_io();
    write_text(output_stream, "е - это сумма (а) и (d)"_cp866); end_write_line(output_stream); check_io();

    g = real_sqrt(e);
    write_text(output_stream, "g="_cp866); write_real(output_stream, g, 17, -1); end_write_line(output_stream); check_io();
    end_read_line(input_stream); check_io();
    write_text(output_stream, "g - это корень (е)"_cp866); end_write_line(output_stream); check_io();
    end_read_line(input_stream); check_io();

    stop_program(0);
}
