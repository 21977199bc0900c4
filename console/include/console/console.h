// Everything a program of the console layer uses. A program is one straight sequence of
// statements on the two program-wide streams, one call each:
//
//   start_program();
//   stack_check(0);
//   write_line(output_stream, "введите 2 числа a,b"_cp866);
//   write(output_stream, "a="_cp866);
//   read_line(input_stream, a);
//   ...
//   pause(input_stream);   // the closing pause: waits for Enter
//   stop_program(0);
//
// Where to look: program.h the frame and its ends; statements.h the statements;
// text_stream.h the item writes and reads beneath them; errors.h the run-time error
// numbers; int16.h 16-bit arithmetic; checked.h the operations that end the program when
// they fail (div16, the checked real operations); real6.h the real type; real_functions.h
// its square root, sine and cosine; real_text.h reals as text; cp866.h texts.
// Nothing allocates memory and nothing throws: failures are codes in io_result and
// run-time errors, which end the program.
#pragma once

#include "console/checked.h"
#include "console/cp866.h"
#include "console/errors.h"
#include "console/int16.h"
#include "console/program.h"
#include "console/real6.h"
#include "console/real_functions.h"
#include "console/real_text.h"
#include "console/statements.h"
#include "console/text_stream.h"
