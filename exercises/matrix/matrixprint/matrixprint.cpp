// matrixprint: reads the two sizes of a matrix and its elements one at a time, then shows
// it one row per line, the elements' decimal forms following each other directly.
// A size above 10 uses the first 10 rows or columns: the matrix holds no more.
#include <console/console.h>

using namespace console;

static std::int16_t matrix[10][10];  // element [row, column] is matrix[row - 1][column - 1]
static std::int16_t row_count, column_count, row, column;

int main() {
    start_program();
    stack_check(4);
    std::int16_t row_bound, column_bound;  // each loop takes its bound once, when it starts

    write_line(output_stream, "Введите размерность матрицы от 1 до 10"_cp866);
    read_line(input_stream, row_count, column_count);
    row_bound = row_count < 10 ? row_count : 10;
    for (row = 1; row <= row_bound; ++row) {
        column_bound = column_count < 10 ? column_count : 10;
        for (column = 1; column <= column_bound; ++column) {
            write_line(output_stream, "Введите ["_cp866, row, ',', column, "] элемент матрицы"_cp866);
            read_line(input_stream, matrix[row - 1][column - 1]);
        }
    }

    row_bound = row_count < 10 ? row_count : 10;
    for (row = 1; row <= row_bound; ++row) {
        column_bound = column_count < 10 ? column_count : 10;
        for (column = 1; column <= column_bound; ++column) {
            write(output_stream, matrix[row - 1][column - 1]);
        }
        write_line(output_stream);
    }
    pause(input_stream);

    stop_program(0);
}
