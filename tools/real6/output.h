// The tool's standard output: answers collect in one buffer and are handed over to the
// handle in large blocks, and before every read that could wait for input (see input.h),
// so that whoever types or sends a line gets every answer so far before the tool waits.
#pragma once

#include <cstddef>

namespace real6_tool {

// Room for the next answer and its line end: answer::capacity + 1 bytes.
char* answer_room();

// The answer of `length` bytes now in answer_room() is complete: adds the line end and
// hands the buffer over when it is nearly full. False when that failed.
bool end_answer(std::size_t length);

// Writes everything still held, waiting for a handle that is not ready. A failure is
// reported on standard error and returns false; then nothing more is written.
bool hand_over_output();

}  // namespace real6_tool
