// check_io: the end of every statement, which acts on a user break or a request to end
// that came during it, and turns a pending input/output error into a run-time error at
// the statement's place.
#include "console/program.h"
#include "console/text_stream.h"
#include "program/program_internal.h"

namespace console {

void check_io(call_site where) {
    program_internal::act_on_signal();
    if (io_result != error_code::none) run_error(io_result, where);
}

}  // namespace console
