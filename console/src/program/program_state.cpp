// The layer's program-wide state. Static storage starts at zero, as every program
// variable and both stream records must; the preset values are the initialisers here.
#include "console/program.h"
#include "console/text_stream.h"

namespace console {

text_stream input_stream;
text_stream output_stream;
std::int16_t io_result = 0;

std::uint16_t exit_code = 0;
error_location_t error_location = {0, 0};
exit_procedure_t exit_procedure = nullptr;

}  // namespace console
