// quadratic: the roots of a quadratic equation from integer coefficients a, b and c.
// The discriminant is formed in 16-bit arithmetic, its absolute value's square root is
// rounded to an integer d, and the roots are the integer quotients (−b − d) div 2a and
// (d − b) div 2a, printed as reals. A zero 2a ends the program at the first division.
// In the texts a, b, c, d, j and x are Latin, except the Cyrillic "а" of "а-1".
#include <console/console.h>

using namespace console;

static std::int16_t a, b, c, b_squared, four_a_c, disc, disc_abs, d, two_a, num1, num2;
static Real6 j, x1, x2;

int main() {
    start_program();
    stack_check(0);

    write_line(output_stream, "Введите числа уравнения, в следующем порядке,а-1 число уровнения,b-2 число      уровнения,c-3 число уровнения."_cp866);
    write(output_stream, "a="_cp866);
    read_line(input_stream, a);
    write(output_stream, "b="_cp866);
    read_line(input_stream, b);
    write(output_stream, "c="_cp866);
    read_line(input_stream, c);
    write_line(output_stream, "После того,как вы ввели числа всё это подставляется под уровнение дискрименанта"_cp866);
    write_line(output_stream, "d=b(в квадрате)-4ac"_cp866);
    write_line(output_stream, "Полученное число, с начала переводим в модуль, а затем, ищем корень, т.к. он,   не может быть отрицательным."_cp866);

    b_squared = mul16(b, b);
    four_a_c = mul16(shl16(a, 2), c);
    disc = sub16(b_squared, four_a_c);
    disc_abs = abs16(disc);  // -32768 stays negative, and its root fails
    j = real_sqrt(real_from_integer(disc_abs));
    write_line(output_stream, "j="_cp866, j);
    d = low16(real_round(j));
    write_line(output_stream, "d="_cp866, d);
    pause(input_stream);

    write_line(output_stream, "Находим x1 и x2"_cp866);
    num1 = sub16(neg16(b), d);
    two_a = shl16(a, 1);
    x1 = real_from_integer(div16(num1, two_a));
    write_line(output_stream, "x1="_cp866, x1);
    num2 = add16(neg16(b), d);
    x2 = real_from_integer(div16(num2, two_a));
    write_line(output_stream, "x2="_cp866, x2);
    pause(input_stream);

    write_line(output_stream, "Все ответы"_cp866);
    write_line(output_stream, "d="_cp866, d);
    write_line(output_stream, "x1="_cp866, x1);
    write_line(output_stream, "x2="_cp866, x2);
    pause(input_stream);

    stop_program(0);
}
