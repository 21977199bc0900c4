// derivative: the rule for the derivative of a power function; reads the exponent g and
// prints the derivative's exponent n = g − 1 (its coefficient g stands where it was typed).
// The title begins with 15 spaces and the second line ends with one; both are part of
// the texts. The capital Х is Cyrillic.
#include <console/console.h>

using namespace console;

static std::int16_t g, n;

int main() {
    start_program();
    stack_check(0);

    write_line(output_stream, "               Вычисление производной простейшей функции"_cp866);
    write_line(output_stream, "Введите число g - и уровнение автоматически выведет производную "_cp866);
    write_line(output_stream, "Допустим, что g- это степень функции, производную которой мы будем считать"_cp866);
    write_line(output_stream, "т.е. если у нас была функция Х в 4 степени, то стала 4Х в 3 степени"_cp866);
    write(output_stream, "g="_cp866);
    read_line(input_stream, g);
    n = sub16(g, 1);
    write(output_stream, "n="_cp866, n);
    pause(input_stream);
    write_line(output_stream, "Ответ: g-число перед функцией, n - степень функции"_cp866);
    pause(input_stream);

    stop_program(0);
}
