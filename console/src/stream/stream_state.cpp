// The streams' program-wide state. Static storage starts at zero, as both stream records
// must; io_result's preset value is its initialiser here.
#include "console/stream_binding.h"

namespace console {

text_stream input_stream;
text_stream output_stream;
error_code io_result = error_code::none;

}  // namespace console
