// Everything a program of the console layer uses. A program is one straight sequence of
// statements on the two program-wide streams:
//
//   start_program(); stack_check(0);
//   write_text(output_stream, "a="_cp866); end_write(output_stream); check_io();
//   a = low16(read_integer(input_stream)); end_read_line(input_stream); check_io();
//   ...
//   end_read_line(input_stream); check_io();   // the closing pause: waits for Enter
//   stop_program(0);
//
// Where to look: program.h the frame, its ends and the run-time error numbers;
// text_stream.h writing; number_input.h reading integers and the pause; int16.h 16-bit
// arithmetic; real6.h the real type and its arithmetic; real_functions.h its square
// root, sine and cosine; real_text.h reals as text, written and read; cp866.h texts.
// Nothing allocates memory and nothing throws: failures are codes in io_result and
// run-time errors, which end the program.
#pragma once

#include "console/cp866.h"
#include "console/int16.h"
#include "console/number_input.h"
#include "console/program.h"
#include "console/real6.h"
#include "console/real_functions.h"
#include "console/real_text.h"
#include "console/text_stream.h"
