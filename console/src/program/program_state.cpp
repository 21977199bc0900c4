// The frame's program-wide state; the preset values are the initialisers here.
#include "console/program.h"

namespace console {

std::uint16_t exit_code = 0;
error_location_t error_location = {0, 0};
exit_procedure_t exit_procedure = nullptr;

}  // namespace console
