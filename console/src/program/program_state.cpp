// The frame's program-wide state; the preset values are the initialisers here.
#include "console/program.h"

namespace console {

std::uint16_t exit_code = 0;
code_location error_location = {0, 0};
procedure_ref exit_procedure = nullptr;

}  // namespace console
