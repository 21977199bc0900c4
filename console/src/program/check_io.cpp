// check_io: the end of every statement, which turns a pending input/output error into a
// run-time error at the statement's place.
#include "console/program.h"
#include "console/text_stream.h"

namespace console {

void check_io(call_site where) {
    if (io_result != 0) run_error(static_cast<std::uint16_t>(io_result), where);
}

}  // namespace console
