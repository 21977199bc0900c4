// input_probe.exe: one read of the Windows platform layer from standard input, its bytes
// written as hexadecimal: at a console, what was typed must arrive as CP866 bytes with the
// console's CR LF.
#include <cstdio>

#include "platform/platform.h"

int main() {
    std::uint8_t bytes[128];
    const console::platform::transfer t = console::platform::read_handle(0, bytes, sizeof bytes);
    for (unsigned i = 0; i < t.count; ++i) std::printf("%02X ", bytes[i]);
    std::printf("error %u\n", static_cast<unsigned>(console::error_number(t.error)));
}
