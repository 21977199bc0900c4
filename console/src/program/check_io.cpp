// check_io: the end of every statement, which acts on a user break or a request to end
// that came during it, and turns a pending input/output error into a run-time error at
// the statement's place.
#include "console/program.h"
#include "console/text_stream.h"
#include "platform/platform.h"

namespace console {

void check_io(call_site where) {
    platform::act_on_signals();
    if (io_result != 0) run_error(static_cast<std::uint16_t>(io_result), where);
}

}  // namespace console
