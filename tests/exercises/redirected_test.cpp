// The programs end to end with standard input and output redirected: exact output bytes
// and exit codes. Nothing is echoed, so the prompts are not followed by line ends.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <ostream>
#include <regex>
#include <string>

#include "process.h"

namespace {

using test_support::cp866;
using test_support::input_kind;
using test_support::output_kind;
using test_support::run_options;
using test_support::run_program;

// One run of one program: what it is fed, what it must print and how it must end. The table below
// builds these records from the text helpers, and the Dialogue test plays each record twice, over
// files and over pipes.
struct dialogue_case {
    // Becomes the last part of the test's name in GoogleTest, so it has to be unique in the table
    // and made of letters, digits and underscores.
    const char* name;
    const char* program;
    // Raw bytes for standard input, held in a std::string because one case contains NUL bytes.
    // They are passed on without the CP866 conversion that the expected text gets.
    std::string input;
    std::string expected;  // UTF-8, CR LF line ends; compared as CP866 bytes
    // 0 for a normal end; another value is also the run-time error number that the report after
    // the expected output must show.
    int exit_code;
};

// A failing case is named by its name and program, not shown as the bytes of the record.
void PrintTo(const dialogue_case& c, std::ostream* os) { *os << c.name << " (" << c.program << ")"; }

// Joins copies of a piece without a separator, so the piece brings its own line end. Zero times
// gives an empty string.
std::string repeat(const std::string& piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += piece;
    return out;
}

// Builds the prompts in the order the elements are read: row by row, counting from 1. Two rows and
// two columns give 1,1 then 1,2 then 2,1 then 2,2. With no rows or no columns the result is empty,
// as the programs then ask for nothing.
std::string element_prompts(const char* before, const char* after, int rows, int columns) {
    std::string out;
    for (int r = 1; r <= rows; ++r)
        for (int c = 1; c <= columns; ++c)
            out += before + std::to_string(r) + "," + std::to_string(c) + after + "\r\n";
    return out;
}

// Both prompts stand on one line because the typed line ends are not echoed. A case that fails on
// the first number cannot use this text, since b= is not printed yet by then.
const std::string addition_head = "введите 2 числа a,b\r\na=b=";
const std::string formulas_head = "введите 2 числа a,b\r\na=b=после этого d=a+b*6-3\r\n";
// Ends with the prompt itself, so it is also the complete output before the report when the number
// is rejected.
const std::string derivative_head =
    "               Вычисление производной простейшей функции\r\n"
    "Введите число g - и уровнение автоматически выведет производную \r\n"
    "Допустим, что g- это степень функции, производную которой мы будем считать\r\n"
    "т.е. если у нас была функция Х в 4 степени, то стала 4Х в 3 степени\r\n"
    "g=";
// Follows the value of n directly, with no line end between them: input 4 gives n=3 and then this
// sentence on the same line. The expected n is the input less one in 16 bits, so -32768 gives
// 32767.
const std::string derivative_tail = "Ответ: g-число перед функцией, n - степень функции\r\n";
const std::string matrixmax_head = "Введите размерность матрицы n<10\r\nВвод элементов матрицы\r\n";
// Printed in full before the sizes are read: the case with a bad second size expects exactly this
// text and then the report.
const std::string matrixprint_head = "Введите размерность матрицы от 1 до 10\r\n";

// Takes results worked out by hand instead of computing them, so that 16-bit wrapping is visible
// in the table. For a=2 and b=3, d=2+18-3=17, c=17-2+4=19 and f=19*17+6-20=309. For a=0 and
// b=10000, 6*b is 60000, which wraps to -5536, so d=-5539. Each value appears twice, once when
// computed and once under the answers.
std::string formulas_out(int d, int c, int f) {
    std::string ds = std::to_string(d), cs = std::to_string(c), fs = std::to_string(f);
    return formulas_head + "d=" + ds + "\r\nпосле c=d-a+4\r\nc=" + cs + "\r\nнаходим f=c*d+6-20\r\nf=" + fs +
           "\r\nответы\r\nd=" + ds + "\r\nc=" + cs + "\r\nf=" + fs + "\r\n";
}

// The number follows the equals sign without a blank. The programs show 0 here when the size is
// zero or negative, and -7 when a single element of -7 is read, so the maximum does not start from
// a fixed 0 that would hide negative elements.
std::string maximum_line(int value) { return "Максимальное значение =" + std::to_string(value) + "\r\n"; }

// Printed before the root is taken, so it is the whole expected output when the discriminant has
// no root. For 1, 0 and 8192 the discriminant is -32768, whose absolute value does not fit 16 bits
// and stays negative, which ends the run with error 207.
const std::string quadratic_head =
    "Введите числа уравнения, в следующем порядке,а-1 число уровнения,b-2 число      уровнения,c-3 число уровнения.\r\n"
    "a=b=c=После того,как вы ввели числа всё это подставляется под уровнение дискрименанта\r\n"
    "d=b(в квадрате)-4ac\r\n"
    "Полученное число, с начала переводим в модуль, а затем, ищем корень, т.к. он,   не может быть отрицательным.\r\n";

// j and d, then after the first pause the two roots, then all answers again.
std::string quadratic_out(const std::string& j, int d, const std::string& x1, const std::string& x2) {
    // j is the root of the absolute discriminant and d is j rounded to a whole number; the roots
    // are then whole quotients that drop the fraction. For 1, 3, 1 the discriminant is 5, j is
    // 2.236 and d is 2, so x1=(-3-2)/2 gives -2 and x2=(-3+2)/2 gives 0. That is why x1 and x2 are
    // printed as reals but hold whole values.
    std::string ds = std::to_string(d);
    return quadratic_head + "j=" + j + "\r\nd=" + ds + "\r\nНаходим x1 и x2\r\nx1=" + x1 + "\r\nx2=" + x2 +
           "\r\nВсе ответы\r\nd=" + ds + "\r\nx1=" + x1 + "\r\nx2=" + x2 + "\r\n";
}

// The output when the division by 2a fails with error 200: j and d are already out, x1 is not.
// This happens for a=0 and also for an input of 32768, which is kept as -32768 and doubles to 0 in
// 16 bits.
std::string quadratic_until_division(const std::string& j, int d) {
    return quadratic_head + "j=" + j + "\r\nd=" + std::to_string(d) + "\r\nНаходим x1 и x2\r\n";
}

// Kept apart from the rest because a run can stop right here: the square of 1E+20 is beyond the
// range of the real type and ends the program with error 205 before a is printed.
const std::string squares_first = "Введите (в) и оно возведется в квадрат\r\nb=";
const std::string squares_second = "Введите (с) и оно возведется в квадрат\r\nc=";

// Everything up to the point where the two squares are added. With 1E+19 typed twice each square
// still fits as 1E+38, but their sum does not, so this is all that comes before the report of
// error 205.
std::string squares_until_sum(const std::string& a, const std::string& d) {
    return squares_first + "(а - это (в) в квадрате)\r\na=" + a + "\r\n" + squares_second + "d=" + d +
           "\r\n(d - это (с) в квадрате)\r\n";
}

// a and d are the squares, e is their sum and g the root of e: inputs 3 and 4 give 9, 16, 25 and
// 5. The arguments are the printed 17-character forms, leading blank included, so the last digits
// are checked as well.
std::string squares_out(const std::string& a, const std::string& d, const std::string& e, const std::string& g) {
    return squares_until_sum(a, d) + "e=" + e + "\r\nе - это сумма (а) и (d)\r\ng=" + g + "\r\ng - это корень (е)\r\n";
}

// The final c= belongs to the line that shows the result, so a bad second number stops the program
// before this text is complete and that case spells out a shorter one.
const std::string cformula_head = "Введите числа А и В, они подставятся под формулу С2=А2+В2\r\na=b=Ответ\r\nc=";

// c is the square of the sum of the squares, in 16 bits: 3 and 4 give (9+16)*(9+16)=625, whose
// root is 25. Inputs 16 and 2 give 260*260=67600, which wraps to 2064, and the root is taken of
// that.
std::string cformula_out(int c, const std::string& f) {
    return cformula_head + std::to_string(c) + "\r\nf- (с) под корнем\r\nf=" + f + "\r\n";
}

// Used when c has wrapped to a negative number: 10 and 10 give 200*200=40000, kept as -25536. That
// value is still printed, then the root fails with error 207, so no f= line follows.
std::string cformula_until_root(int c) { return cformula_head + std::to_string(c) + "\r\nf- (с) под корнем\r\n"; }

const std::string hypotenuse_head = "Введите s и d:\r\ns=d=";

// The squares and their sum are 16-bit before the root is taken. For 200 and 200 each square wraps
// to -25536 and the sum to 14464, so the expected root is 120.27 and not 282.84. For 182 the
// square wraps to a negative number and only the head is printed.
std::string hypotenuse_out(const std::string& g) { return hypotenuse_head + "g=" + g + "\r\n"; }

const std::string rootdiff_head = "Введите число, корень которого Вы хотите узнать\r\ng=";

// d is the root of the input g and h is g-d, so 16 gives 4 and 12. For 1E+38 the root is too small
// to change the displayed digits and h prints as 1E+38 again.
std::string rootdiff_out(const std::string& d, const std::string& h) {
    return rootdiff_head + "d=" + d + "\r\nпосле, это подставляется под формулу h=g-d\r\nh=" + h + "\r\n";
}

const std::string funcvalue_head = "введите число a\r\na=";

// The expected d follows the cosine of the input, in the digits the programs really produce: 0
// gives 9.9999999999E-01 rather than an exact one, and 100 and -100 differ in the last digits.
// Replacing these with mathematically rounded values would make the cases fail.
std::string funcvalue_out(const std::string& d) { return funcvalue_head + "d=" + d + "\r\nd-это логарифм числа а\r\n"; }

// The leading blank is the sign position, which a zero keeps free; an input of -0 expects this
// same text.
const std::string zero = " 0.0000000000E+00";

// Grouped by program; the strings above must stay above, because objects in one source file are
// initialised in order of definition. The inputs share some reading rules: blank lines before a
// number are skipped, the rest of its line is dropped, missing input reads as 0, and the byte 1A
// ends the input. That byte is written as a literal of its own, since a hex escape would otherwise
// swallow a following digit. The explicit length in the control-byte case keeps the leading NULs,
// where a C string would end at once.
const dialogue_case dialogue_cases[] = {
    {"addition_example", "addition", "2\n3\n\n", addition_head + "d=5\r\n", 0},
    {"addition_negative", "addition", "-7\n3\n", addition_head + "d=-4\r\n", 0},
    {"addition_wraps_up", "addition", "32767\n1\n", addition_head + "d=-32768\r\n", 0},
    {"addition_wraps_down", "addition", "-32768\n-1\n", addition_head + "d=32767\r\n", 0},
    {"addition_sum_wraps", "addition", "20000\n20000\n", addition_head + "d=-25536\r\n", 0},
    {"addition_keeps_low_16_bits", "addition", "40000\n0\n", addition_head + "d=-25536\r\n", 0},
    {"addition_rest_of_line_discarded", "addition", "2 3\n5\n", addition_head + "d=7\r\n", 0},
    {"addition_empty_lines_skipped", "addition", "\n\n5\n1\n", addition_head + "d=6\r\n", 0},
    {"addition_cr_lf_lines", "addition", "2\r\n3\r\n\r\n", addition_head + "d=5\r\n", 0},
    {"addition_cr_alone_ends_a_line", "addition", "2\r3\r", addition_head + "d=5\r\n", 0},
    {"addition_empty_input", "addition", "", addition_head + "d=0\r\n", 0},
    {"addition_end_of_file_mark", "addition", "2\n\x1a" "3\n", addition_head + "d=2\r\n", 0},
    {"addition_token_cut_by_end_of_input", "addition", "12", addition_head + "d=12\r\n", 0},
    {"addition_control_bytes_are_blanks", "addition", std::string("\0\0\t 7\n\x01" "8\n", 10),
     addition_head + "d=15\r\n", 0},
    {"addition_long_line_discarded", "addition", "1 " + std::string(100000, 'x') + "\n2\n", addition_head + "d=3\r\n",
     0},

    {"formulas_example", "formulas", "2\n3\n", formulas_out(17, 19, 309), 0},
    {"formulas_zero", "formulas", "", formulas_out(-3, 1, -17), 0},
    {"formulas_ones", "formulas", "1\n1\n", formulas_out(4, 7, 14), 0},
    {"formulas_negative", "formulas", "-5\n-7\n", formulas_out(-50, -41, 2036), 0},
    {"formulas_six_b_wraps", "formulas", "0\n10000\n", formulas_out(-5539, -5535, -12497), 0},
    {"formulas_c_at_the_top", "formulas", "0\n5461\n", formulas_out(32763, 32767, -9), 0},
    {"formulas_d_past_the_top", "formulas", "0\n5462\n", formulas_out(-32767, -32763, -9), 0},
    {"formulas_a_at_the_top", "formulas", "32767\n0\n", formulas_out(32764, 1, 32750), 0},
    {"formulas_rest_of_line_discarded", "formulas", "2 9\n3\n", formulas_out(17, 19, 309), 0},

    {"derivative_example", "derivative", "4\n\n\n", derivative_head + "n=3" + derivative_tail, 0},
    {"derivative_one", "derivative", "1\n", derivative_head + "n=0" + derivative_tail, 0},
    {"derivative_negative", "derivative", "-2\n", derivative_head + "n=-3" + derivative_tail, 0},
    {"derivative_wraps", "derivative", "-32768\n", derivative_head + "n=32767" + derivative_tail, 0},
    {"derivative_top", "derivative", "32767\n", derivative_head + "n=32766" + derivative_tail, 0},
    {"derivative_low_16_bits", "derivative", "40000\n", derivative_head + "n=-25537" + derivative_tail, 0},
    {"derivative_words_before_enter_discarded", "derivative", "5 7\nsome words\n\n",
     derivative_head + "n=4" + derivative_tail, 0},
    {"derivative_empty_input", "derivative", "", derivative_head + "n=-1" + derivative_tail, 0},

    {"matrixmax_example", "matrixmax", "2\n-5\n-3\n-9\n-4\n\n",
     matrixmax_head + element_prompts("Введите[", "]элемент матрицы", 2, 2) + maximum_line(-3), 0},
    {"matrixmax_size_zero", "matrixmax", "0\n", matrixmax_head + maximum_line(0), 0},
    {"matrixmax_size_negative", "matrixmax", "-4\n", matrixmax_head + maximum_line(0), 0},
    {"matrixmax_size_one", "matrixmax", "1\n-7\n",
     matrixmax_head + element_prompts("Введите[", "]элемент матрицы", 1, 1) + maximum_line(-7), 0},
    {"matrixmax_equal_largest_once", "matrixmax", "2\n4\n9\n9\n1\n",
     matrixmax_head + element_prompts("Введите[", "]элемент матрицы", 2, 2) + maximum_line(9), 0},
    {"matrixmax_second_number_discarded", "matrixmax", "1\n3 99\n",
     matrixmax_head + element_prompts("Введите[", "]элемент матрицы", 1, 1) + maximum_line(3), 0},
    {"matrixmax_full_size", "matrixmax", "10\n" + repeat("-2\n", 99) + "-1\n",
     matrixmax_head + element_prompts("Введите[", "]элемент матрицы", 10, 10) + maximum_line(-1), 0},
    {"matrixmax_size_above_ten_uses_ten", "matrixmax", "12\n" + repeat("5\n", 99) + "6\n" + repeat("77\n", 44),
     matrixmax_head + element_prompts("Введите[", "]элемент матрицы", 10, 10) + maximum_line(6), 0},
    {"matrixmax_input_ends_early", "matrixmax", "3\n-1\n-2\n",
     matrixmax_head + element_prompts("Введите[", "]элемент матрицы", 3, 3) + maximum_line(0), 0},

    {"matrixprint_example", "matrixprint", "2 3\n1\n-20\n3\n7\n0\n5\n\n",
     matrixprint_head + element_prompts("Введите [", "] элемент матрицы", 2, 3) + "1-203\r\n705\r\n", 0},
    {"matrixprint_no_rows", "matrixprint", "0 5\n", matrixprint_head, 0},
    {"matrixprint_no_columns", "matrixprint", "2 0\n", matrixprint_head + "\r\n\r\n", 0},
    {"matrixprint_one_by_one", "matrixprint", "1 1\n42\n",
     matrixprint_head + element_prompts("Введите [", "] элемент матрицы", 1, 1) + "42\r\n", 0},
    {"matrixprint_elements_not_separated", "matrixprint", "2 2\n1\n23\n12\n3\n",
     matrixprint_head + element_prompts("Введите [", "] элемент матрицы", 2, 2) + "123\r\n123\r\n", 0},
    {"matrixprint_sizes_on_two_lines", "matrixprint", "1\n\n2\n4\n5\n",
     matrixprint_head + element_prompts("Введите [", "] элемент матрицы", 1, 2) + "45\r\n", 0},
    {"matrixprint_size_above_ten_uses_ten", "matrixprint", "11 12\n" + repeat("1\n", 100),
     matrixprint_head + element_prompts("Введите [", "] элемент матрицы", 10, 10) + repeat("1111111111\r\n", 10), 0},

    {"quadratic_example", "quadratic", "1\n-3\n2\n\n\n\n",
     quadratic_out(" 1.0000000000E+00", 1, " 1.0000000000E+00", " 2.0000000000E+00"), 0},
    {"quadratic_quotients_truncate", "quadratic", "1\n3\n1\n",
     quadratic_out(" 2.2360679775E+00", 2, "-2.0000000000E+00", zero), 0},
    {"quadratic_negative_discriminant", "quadratic", "1\n2\n5\n",
     quadratic_out(" 4.0000000000E+00", 4, "-3.0000000000E+00", " 1.0000000000E+00"), 0},
    {"quadratic_root_minus_one_and_a_half", "quadratic", "2\n1\n-3\n",
     quadratic_out(" 5.0000000000E+00", 5, "-1.0000000000E+00", " 1.0000000000E+00"), 0},
    {"quadratic_root_rounded_up", "quadratic", "-2\n7\n3\n",
     quadratic_out(" 8.5440037453E+00", 9, " 4.0000000000E+00", zero), 0},
    {"quadratic_four_a_c_wraps", "quadratic", "100\n50\n100\n",
     quadratic_out(" 1.6743954133E+02", 167, "-1.0000000000E+00", zero), 0},
    {"quadratic_minus_b_stays_negative", "quadratic", "1\n-32768\n0\n",
     quadratic_out(zero, 0, "-1.6384000000E+04", "-1.6384000000E+04"), 0},
    {"quadratic_all_zero", "quadratic", "-1\n0\n0\n", quadratic_out(zero, 0, zero, zero), 0},
    {"quadratic_rest_of_line_discarded", "quadratic", "1\n4\n3 9\n",
     quadratic_out(" 2.0000000000E+00", 2, "-3.0000000000E+00", "-1.0000000000E+00"), 0},
    {"quadratic_input_ends_with_the_mark", "quadratic", "1\n\x1a" "5\n5\n", quadratic_out(zero, 0, zero, zero), 0},
    {"quadratic_a_zero_divides_by_zero", "quadratic", "0\n5\n5\n", quadratic_until_division(" 5.0000000000E+00", 5), 200},
    {"quadratic_a_wraps_to_zero", "quadratic", "32768\n0\n0\n", quadratic_until_division(zero, 0), 200},
    {"quadratic_empty_input", "quadratic", "", quadratic_until_division(zero, 0), 200},
    {"quadratic_discriminant_without_root", "quadratic", "1\n0\n8192\n", quadratic_head, 207},
    {"quadratic_not_a_number", "quadratic", "1.5\n",
     "Введите числа уравнения, в следующем порядке,а-1 число уровнения,b-2 число      уровнения,c-3 число уровнения.\r\n"
     "a=",
     106},

    {"rootofsquares_example", "rootofsquares", "3\n\n4\n\n\n\n\n",
     squares_out(" 9.0000000000E+00", " 1.6000000000E+01", " 2.5000000000E+01", " 5.0000000000E+00"), 0},
    {"rootofsquares_square_drops_the_sign", "rootofsquares", "-3\n\n4\n",
     squares_out(" 9.0000000000E+00", " 1.6000000000E+01", " 2.5000000000E+01", " 5.0000000000E+00"), 0},
    {"rootofsquares_root_of_two", "rootofsquares", "1\n\n1\n",
     squares_out(" 1.0000000000E+00", " 1.0000000000E+00", " 2.0000000000E+00", " 1.4142135624E+00"), 0},
    {"rootofsquares_root_of_thirteen", "rootofsquares", "2\n\n3\n",
     squares_out(" 4.0000000000E+00", " 9.0000000000E+00", " 1.3000000000E+01", " 3.6055512755E+00"), 0},
    {"rootofsquares_fractions", "rootofsquares", "1.5\n\n2\n",
     squares_out(" 2.2500000000E+00", " 4.0000000000E+00", " 6.2500000000E+00", " 2.5000000000E+00"), 0},
    {"rootofsquares_tenths", "rootofsquares", "0.1\n\n0.2\n",
     squares_out(" 1.0000000000E-02", " 4.0000000000E-02", " 5.0000000000E-02", " 2.2360679775E-01"), 0},
    {"rootofsquares_square_underflows", "rootofsquares", "1E-20\n\n0\n", squares_out(zero, zero, zero, zero), 0},
    {"rootofsquares_empty_lines_before_a_number", "rootofsquares", "\n\n5\n\n2 7\n",
     squares_out(" 2.5000000000E+01", " 4.0000000000E+00", " 2.9000000000E+01", " 5.3851648071E+00"), 0},
    {"rootofsquares_empty_input", "rootofsquares", "", squares_out(zero, zero, zero, zero), 0},
    {"rootofsquares_square_overflows", "rootofsquares", "1E+20\n", squares_first, 205},
    {"rootofsquares_sum_overflows", "rootofsquares", "1E+19\n\n1E+19\n",
     squares_until_sum(" 1.0000000000E+38", " 1.0000000000E+38"), 205},
    {"rootofsquares_not_a_number", "rootofsquares", "2\n\n3,5\n",
     squares_first + "(а - это (в) в квадрате)\r\na= 4.0000000000E+00\r\n" + squares_second, 106},

    {"cformula_example", "cformula", "3\n4\n\n\n", cformula_out(625, " 2.5000000000E+01"), 0},
    {"cformula_negative_legs", "cformula", "-3\n-4\n", cformula_out(625, " 2.5000000000E+01"), 0},
    {"cformula_ones", "cformula", "1\n1\n", cformula_out(4, " 2.0000000000E+00"), 0},
    {"cformula_zero", "cformula", "0\n0\n", cformula_out(0, zero), 0},
    {"cformula_largest_without_wrap", "cformula", "9\n10\n", cformula_out(32761, " 1.8100000000E+02"), 0},
    {"cformula_sum_square_wraps_to_49", "cformula", "181\n0\n", cformula_out(49, " 7.0000000000E+00"), 0},
    {"cformula_sum_square_wraps_to_0", "cformula", "16\n0\n", cformula_out(0, zero), 0},
    {"cformula_root_not_whole", "cformula", "16\n2\n", cformula_out(2064, " 4.5431266766E+01"), 0},
    {"cformula_empty_input", "cformula", "", cformula_out(0, zero), 0},
    {"cformula_wrapped_negative", "cformula", "10\n10\n", cformula_until_root(-25536), 207},
    {"cformula_wrapped_negative_b_only", "cformula", "0\n14\n", cformula_until_root(-27120), 207},
    {"cformula_not_a_number", "cformula", "3\nx\n", "Введите числа А и В, они подставятся под формулу С2=А2+В2\r\na=b=",
     106},

    {"hypotenuse_example", "hypotenuse", "3\n4\n\n", hypotenuse_out(" 5.0000000000E+00"), 0},
    {"hypotenuse_five_twelve", "hypotenuse", "-5\n12\n", hypotenuse_out(" 1.3000000000E+01"), 0},
    {"hypotenuse_root_of_two", "hypotenuse", "1\n1\n", hypotenuse_out(" 1.4142135624E+00"), 0},
    {"hypotenuse_zero", "hypotenuse", "0\n0\n", hypotenuse_out(zero), 0},
    {"hypotenuse_largest_square", "hypotenuse", "181\n0\n", hypotenuse_out(" 1.8100000000E+02"), 0},
    {"hypotenuse_squares_wrap", "hypotenuse", "200\n200\n", hypotenuse_out(" 1.2026637103E+02"), 0},
    {"hypotenuse_square_wraps_to_0", "hypotenuse", "256\n0\n", hypotenuse_out(zero), 0},
    {"hypotenuse_rest_of_line_discarded", "hypotenuse", "3 4\n5\n", hypotenuse_out(" 5.8309518948E+00"), 0},
    {"hypotenuse_empty_input", "hypotenuse", "", hypotenuse_out(zero), 0},
    {"hypotenuse_square_wraps_negative", "hypotenuse", "182\n0\n", hypotenuse_head, 207},
    {"hypotenuse_sum_wraps_negative", "hypotenuse", "128\n128\n", hypotenuse_head, 207},
    {"hypotenuse_not_a_number", "hypotenuse", "1.0\n", "Введите s и d:\r\ns=", 106},

    {"rootdiff_example", "rootdiff", "2\n\n", rootdiff_out(" 1.4142135624E+00", " 5.8578643763E-01"), 0},
    {"rootdiff_three", "rootdiff", "3\n", rootdiff_out(" 1.7320508076E+00", " 1.2679491924E+00"), 0},
    {"rootdiff_sixteen", "rootdiff", "16\n", rootdiff_out(" 4.0000000000E+00", " 1.2000000000E+01"), 0},
    {"rootdiff_hundred", "rootdiff", "100\n", rootdiff_out(" 1.0000000000E+01", " 9.0000000000E+01"), 0},
    {"rootdiff_one", "rootdiff", "1\n", rootdiff_out(" 1.0000000000E+00", zero), 0},
    {"rootdiff_minus_zero", "rootdiff", "-0\n", rootdiff_out(zero, zero), 0},
    {"rootdiff_negative_difference", "rootdiff", "0.25\n", rootdiff_out(" 5.0000000000E-01", "-2.5000000000E-01"), 0},
    {"rootdiff_tiny", "rootdiff", "1E-20\n", rootdiff_out(" 1.0000000000E-10", "-9.9999999990E-11"), 0},
    {"rootdiff_smallest", "rootdiff", "1E-38\n", rootdiff_out(" 1.0000000000E-19", "-1.0000000000E-19"), 0},
    {"rootdiff_largest", "rootdiff", "1E+38\n", rootdiff_out(" 1.0000000000E+19", " 1.0000000000E+38"), 0},
    // The exponent part of a typed real at its limits, -63 and 63, and just beyond.
    {"rootdiff_largest_exponent", "rootdiff", "0." + std::string(24, '0') + "1E63\n",
     rootdiff_out(" 1.0000000000E+19", " 1.0000000000E+38"), 0},
    {"rootdiff_exponent_above_the_largest", "rootdiff", "0." + std::string(25, '0') + "1E64\n", rootdiff_head, 106},
    {"rootdiff_smallest_exponent", "rootdiff", "1" + std::string(38, '0') + "E-63\n",
     rootdiff_out(" 3.1622776602E-13", "-3.1622776602E-13"), 0},
    {"rootdiff_exponent_below_the_smallest", "rootdiff", "1" + std::string(38, '0') + "E-64\n", rootdiff_head, 106},
    {"rootdiff_rest_of_line_discarded", "rootdiff", "9 16\n", rootdiff_out(" 3.0000000000E+00", " 6.0000000000E+00"), 0},
    {"rootdiff_empty_input", "rootdiff", "", rootdiff_out(zero, zero), 0},
    {"rootdiff_negative", "rootdiff", "-4\n", rootdiff_head, 207},
    {"rootdiff_not_a_number", "rootdiff", "2,5\n", rootdiff_head, 106},

    {"funcvalue_zero", "funcvalue", "0\n\n", funcvalue_out(" 9.9999999999E-01"), 0},
    {"funcvalue_half", "funcvalue", "0.5\n", funcvalue_out(" 8.7758256189E-01"), 0},
    {"funcvalue_one", "funcvalue", "1\n", funcvalue_out(" 5.4030230587E-01"), 0},
    {"funcvalue_rest_of_line_discarded", "funcvalue", "\n\n7 8\n", funcvalue_out(" 7.5390225434E-01"), 0},
    {"funcvalue_hundred", "funcvalue", "100\n", funcvalue_out(" 8.6231887228E-01"), 0},
    {"funcvalue_minus_hundred", "funcvalue", "-100\n", funcvalue_out(" 8.6231887237E-01"), 0},
    {"funcvalue_pi", "funcvalue", "3.14159265358979\n", funcvalue_out("-9.9999999999E-01"), 0},
    {"funcvalue_half_pi", "funcvalue", "1.5707963267949\n", funcvalue_out("-1.8189894035E-12"), 0},
    {"funcvalue_large", "funcvalue", "1E+13\n", funcvalue_out(zero), 0},
    {"funcvalue_largest_negative", "funcvalue", "-1E+38\n", funcvalue_out(zero), 0},
    {"funcvalue_empty_input", "funcvalue", "", funcvalue_out(" 9.9999999999E-01"), 0},
    {"funcvalue_end_of_file_mark", "funcvalue", "\x1a" "1\n", funcvalue_out(" 9.9999999999E-01"), 0},
    {"funcvalue_not_a_number", "funcvalue", "2.5,1\n", funcvalue_head, 106},
};

// EXERCISE_DIR and EXERCISE_SUFFIX are macros the build has to define; without them this does not
// compile. The tests pass bare program names and get the full path here.
std::string program_path(const char* name) { return std::string(EXERCISE_DIR) + "/" + name + EXERCISE_SUFFIX; }

// Carries no state of its own: each test gets one record of the table as its parameter, so cases
// cannot influence each other through the fixture.
class Dialogue : public testing::TestWithParam<dialogue_case> {};

// The same bytes come out whether the program talks to files or to pipes. A case that
// ends with a run-time error has its report after the expected output, as the last line.
TEST_P(Dialogue, FilesAndPipesGiveTheSameBytes) {
    const dialogue_case& c = GetParam();
    std::string program = program_path(c.program);
    // The texts are UTF-8 in this source, while the programs write one CP866 byte per character,
    // so sizes and offsets below are valid only after this conversion.
    std::string expected = cp866(c.expected);
    char report[48];
    // Builds a regular expression, not the report itself: the number is filled in with three
    // digits, so 6 would become 006, and the offset stays a pattern of four hex digits because it
    // depends on the program. The finished pattern takes 41 characters, which fits the buffer;
    // snprintf would cut a longer one silently.
    std::snprintf(report, sizeof report, "Runtime error %03d at 0000:[0-9A-F]{4}\\.\r\n", c.exit_code);
    for (auto kinds : {std::pair{input_kind::file, output_kind::file}, std::pair{input_kind::pipe, output_kind::pipe}}) {
        auto result = run_program(program, c.input, run_options{kinds.first, kinds.second});
        EXPECT_EQ(result.exit_code, c.exit_code);
        // A successful run is compared as a whole, so a single extra byte after the expected
        // output is a failure too.
        if (c.exit_code == 0) {
            EXPECT_EQ(result.output, expected);
            continue;
        }
        // Has to come before the calls below: substr throws when its start lies past the end of
        // the string. A shorter output therefore ends the test here, and the pipe run is not tried
        // after a failing file run.
        ASSERT_GE(result.output.size(), expected.size());
        EXPECT_EQ(result.output.substr(0, expected.size()), expected);
        // regex_match must cover the whole remainder, so the report has to start right after the
        // expected output and nothing may follow it.
        EXPECT_TRUE(std::regex_match(result.output.substr(expected.size()), std::regex(report)))
            << result.output.substr(expected.size());
    }
}

// The names come from the records; without this function GoogleTest would number the cases, and a
// single one could not be picked by its name.
INSTANTIATE_TEST_SUITE_P(Programs, Dialogue, testing::ValuesIn(dialogue_cases),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

// Group 1 is the error number and group 2 the offset. Searching for it leaves out what was printed
// before the report, which must be the last line of the output.
const std::regex report_pattern("Runtime error (\\d{3}) at 0000:([0-9A-F]{4})\\.\r\n$");

// Returns the four hex digits of the report, or an empty string when the output does not end with
// one. Callers have to rule out the empty string first, because two missing reports would compare
// as equal.
std::string report_offset(const std::string& output) {
    std::smatch m;
    return std::regex_search(output, m, report_pattern) ? m[2].str() : "";
}

// Like a dialogue record, but without an exit code, since all cases of the test expect 106.
struct bad_token_case {
    const char* program;
    std::string input;
    std::string output_before_report;
};

// Every token that is not a number ends the program with run-time error 106, after all
// the output written before it and nothing after it.
TEST(BadInput, NotANumberIsRunTimeError106) {
    // A bad token can come late, so the expected prompts stop at the one being answered. In the
    // matrixmax case the element 1 is accepted and the second token fails, and one row of two
    // columns gives just those two prompts. 2147483648 is one above the largest signed 32-bit
    // number and is rejected, whereas 40000 in the table above is accepted and keeps its low 16
    // bits.
    const bad_token_case cases[] = {
        {"addition", "12x\n", "введите 2 числа a,b\r\na="},
        {"addition", "1\n1.5\n", addition_head},
        {"formulas", "+-5\n", "введите 2 числа a,b\r\na="},
        {"derivative", "$G\n", derivative_head},
        {"matrixmax", "2\n1\nабв\n", matrixmax_head + element_prompts("Введите[", "]элемент матрицы", 1, 2)},
        {"matrixprint", "2 2147483648\n", matrixprint_head},
    };
    for (const auto& c : cases) {
        auto result = run_program(program_path(c.program), c.input);
        std::string before = cp866(c.output_before_report);
        // Protects the substr calls that start at this size. It ends the whole test, so the cases
        // after a too short output are not run.
        ASSERT_GE(result.output.size(), before.size()) << c.program;
        EXPECT_EQ(result.output.substr(0, before.size()), before) << c.program;
        EXPECT_TRUE(std::regex_match(result.output.substr(before.size()), std::regex("Runtime error 106 at 0000:[0-9A-F]{4}\\.\r\n")))
            << c.program << ": " << result.output.substr(before.size());
        EXPECT_EQ(result.exit_code, 106) << c.program;
    }
}

// A failing point has one offset: the same failure reports the same place, and two
// failing points report different ones.
TEST(BadInput, EachFailingPointHasItsOwnOffset) {
    // The first two runs fail on the same read with different bad tokens, x and 1x; the third
    // passes that read with 1 and fails on the next one.
    std::string at_a = report_offset(run_program(program_path("addition"), "x\n").output);
    std::string at_a_again = report_offset(run_program(program_path("addition"), "1x\n").output);
    std::string at_b = report_offset(run_program(program_path("addition"), "1\nx\n").output);
    // Without this check two runs that reported nothing would satisfy the equality below.
    ASSERT_FALSE(at_a.empty());
    EXPECT_EQ(at_a, at_a_again);
    EXPECT_NE(at_a, at_b);
}

TEST(Streams, ClosedStandardInputIsRunTimeError6) {
    // The output goes to a file, so the first prompt and the report can still be examined although
    // the very first read fails.
    auto result = run_program(program_path("addition"), "", run_options{input_kind::closed, output_kind::file});
    std::string before = cp866("введите 2 числа a,b\r\na=");
    EXPECT_EQ(result.output.substr(0, before.size()), before);
    EXPECT_TRUE(std::regex_search(result.output, std::regex("Runtime error 006 at 0000:[0-9A-F]{4}\\.\r\n$")));
    EXPECT_EQ(result.exit_code, 6);
}

// Output that never reaches standard output is a failure, never a success: a full disk,
// a closed handle, a reader that has gone, a file that may not grow. None of them kills
// the program with a signal.
TEST(Streams, LostOutputEndsWithItsErrorNumber) {
    struct {
        const char* name;
        // Input kind, output kind and, where given, the largest size in bytes the output file may
        // reach. 20 is less than the 30 bytes this program writes for 2 and 3.
        run_options options;
        int exit_code;
    } cases[] = {
        {"full device", {input_kind::file, output_kind::full_device}, 101},
        {"closed output", {input_kind::file, output_kind::closed}, 6},
        {"reader gone", {input_kind::file, output_kind::gone_reader}, 109},
#ifndef WINDOWS_PROGRAMS  // a process of Windows has no file size limit
        {"file size limit", {input_kind::file, output_kind::file, 20}, 101},
#endif
    };
    for (const auto& c : cases) {
        auto result = run_program(program_path("addition"), "2\n3\n", c.options);
        // Checked apart from the exit code: a write to a pipe without a reader raises SIGPIPE,
        // which ends a process by default, and the program must survive that to return its own
        // number.
        EXPECT_EQ(result.signal, 0) << c.name;
        EXPECT_EQ(result.exit_code, c.exit_code) << c.name;
    }
}

#ifndef WINDOWS_PROGRAMS
// Past the limit, only the first 20 bytes fit the file; the program still reports why.
TEST(Streams, FileThatMayNotGrowKeepsWhatFitted) {
    auto result = run_program(program_path("addition"), "2\n3\n", run_options{input_kind::file, output_kind::file, 20});
    // The conversion comes before the cut, because in UTF-8 the first 20 bytes would hold fewer
    // characters. The first line has 19 characters plus CR LF, so what fits ends with the CR.
    EXPECT_EQ(result.output, cp866(addition_head + "d=5\r\n").substr(0, 20));
}
#endif

TEST(Streams, NullDeviceTakesEverything) {
    // What the device swallows cannot be compared, so only the exit code is checked. The input
    // ends after the two sizes, and the elements are then read as zeros.
    auto result = run_program(program_path("matrixprint"), "10 10\n", run_options{input_kind::file, output_kind::null_device});
    EXPECT_EQ(result.exit_code, 0);
}

// Output longer than a buffer and a reader that goes away in the middle of it.
TEST(Streams, ReaderGoneInTheMiddle) {
    // Only the size is given, yet 100 prompts of about 29 bytes follow, so output is handed over
    // many times while elements are still being read, not just once at the end.
    auto result = run_program(program_path("matrixmax"), "10\n", run_options{input_kind::pipe, output_kind::gone_reader});
    EXPECT_EQ(result.signal, 0);
    EXPECT_EQ(result.exit_code, 109);
}

// The sizes of the program's writes to `target`, its standard output, as the system saw
// them. The target is named to strace (-P), so that only those writes count, whichever
// handle number the program writes them through (Wine uses one of its own). A pipe is a
// named one, with cat reading it.
std::vector<int> write_sizes(const std::string& program, const std::string& input, const std::string& target,
                             bool pipe = false) {
    test_support::temporary_file trace;
    // The shell sees the paths unquoted, so they must not contain blanks or other characters
    // special to it. The trace goes to a file of its own with -o, and signal=none keeps lines
    // about signals out of it.
    std::string command = "strace -qq -e trace=write -e signal=none -P " + target + " -o " + trace.path + " " +
                          test_support::program_command(program) + " < " + input + " > " + target;
    // Opening a named pipe for writing blocks until someone opens it for reading, so cat is
    // started first and in the background. The final wait lets cat finish before the shell
    // returns, so no reader is left over when the same pipe is used for the next call.
    if (pipe) command = "cat " + target + " > /dev/null & " + command + "; wait";
    // Records a failure but goes on, so the caller still gets the sizes found in the trace.
    if (std::system(command.c_str()) != 0) ADD_FAILURE() << command;
    std::vector<int> sizes;
    std::ifstream lines(trace.path);
    for (std::string line; std::getline(lines, line);) {
        std::smatch m;
        // Takes the result of each write, the number of bytes the system accepted, not the length
        // asked for: a line ending in = 21 adds 21. A failed write ends in -1 and an error name
        // and does not match, so it is not counted.
        if (std::regex_search(line, m, std::regex("^write\\(\\d+, .*\\)\\s+=\\s+(\\d+)$"))) sizes.push_back(std::stoi(m[1]));
    }
    return sizes;
}

// A file or pipe gets whole buffers and the rest at the end; a character device gets
// each statement at its end.
TEST(HandOvers, AsTheOperatingSystemSeesThem) {
    // A trial run on a harmless command. Where strace is missing or not allowed to trace, the test
    // is skipped instead of failing for a reason that has nothing to do with the programs.
    if (std::system("strace -qq -o /dev/null true >/dev/null 2>&1") != 0) GTEST_SKIP() << "strace cannot trace here";
    test_support::temporary_file input, fifo;
    // Only the unique path is wanted here. mkfifo fails when the name already exists, so the plain
    // file has to go first.
    std::remove(fifo.path.c_str());
    ASSERT_EQ(mkfifo(fifo.path.c_str(), 0600), 0);
    // The unnamed stream is closed at the end of the statement, so the text is in the file before
    // a program is started on it.
    std::ofstream(input.path) << "2\n3\n\n";
    // The first line is 19 characters and CR LF, so 21 bytes; then come a= and b= with 2 each, and
    // d=5 with its line end makes 5. Together they are the 30 bytes that the pipe below gets in
    // one write.
    EXPECT_EQ(write_sizes(program_path("addition"), input.path, "/dev/null"), (std::vector<int>{21, 2, 2, 5}));
    EXPECT_EQ(write_sizes(program_path("addition"), input.path, fifo.path, true), (std::vector<int>{30}));

    // Opening the file again empties it, so the earlier numbers are gone and the elements are read
    // as zeros.
    std::ofstream(input.path) << "10 10\n";
    std::vector<int> sizes = write_sizes(program_path("matrixprint"), input.path, fifo.path, true);
    // Also makes sure that the list is not empty before its last entry is used. The heading has 40
    // bytes, the 100 prompts 3120 and the ten rows of zeros 120, together 3280: 25 buffers of 128
    // and a rest of 80.
    ASSERT_GT(sizes.size(), 20u);  // 100 prompts of about 30 bytes, and the display
    for (std::size_t i = 0; i + 1 < sizes.size(); ++i) EXPECT_EQ(sizes[i], 128);
    // The rest is smaller than a buffer only because 3280 is not a multiple of 128; a change to
    // the program's texts or to the sizes typed above can alter that.
    EXPECT_LT(sizes.back(), 128);
}

}  // namespace
