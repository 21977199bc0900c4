// input_probe.exe: one refill of a stream opened for input on the standard handle, as the
// layer opens it, its bytes written as hexadecimal: at a console, what was typed must
// reach the layer as CP866 bytes with the console's CR LF.
#include <cstdio>

#include "console/stream_binding.h"

int main() {
    console::text_stream in{};
    console::prepare_stream(in);
    console::open_stream(in, console::mode_input);
    const console::error_code error = in.in_out_op(in);
    for (unsigned i = in.buffer_pos; i < in.buffer_end; ++i) std::printf("%02X ", in.buffer[i]);
    std::printf("error %u\n", static_cast<unsigned>(console::error_number(error)));
}
