// matrixmax: reads an n-by-n matrix one element at a time and prints its largest element.
// The search starts from element [1,1], so an all-negative matrix gives its true maximum.
// A size above 10 uses the first 10 rows and columns: the matrix holds no more.
#include <console/console.h>

using namespace console;

static std::int16_t matrix[10][10];  // element [row, column] is matrix[row - 1][column - 1]
static std::int16_t n, maximum, row, column;

int main() {
    start_program();
    stack_check(4);
    std::int16_t row_bound, column_bound;  // each loop takes its bound once, when it starts

    write_line(output_stream, "Введите размерность матрицы n<10"_cp866);
    read_line(input_stream, n);
    write_line(output_stream, "Ввод элементов матрицы"_cp866);
    row_bound = n < 10 ? n : 10;
    for (row = 1; row <= row_bound; ++row) {
        column_bound = n < 10 ? n : 10;
        for (column = 1; column <= column_bound; ++column) {
            write_line(output_stream, "Введите["_cp866, row, ',', column, "]элемент матрицы"_cp866);
            read_line(input_stream, matrix[row - 1][column - 1]);
        }
    }

    maximum = matrix[0][0];
    row_bound = n < 10 ? n : 10;
    for (row = 1; row <= row_bound; ++row) {
        column_bound = n < 10 ? n : 10;
        for (column = 1; column <= column_bound; ++column) {
            if (matrix[row - 1][column - 1] > maximum) maximum = matrix[row - 1][column - 1];
        }
    }
    write_line(output_stream, "Максимальное значение ="_cp866, maximum);
    pause(input_stream);

    stop_program(0);
}
