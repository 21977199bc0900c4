// write_text: a text right-aligned in a field; never shortened.
#include "stream/stream_internal.h"

namespace console {

void write_text(text_stream& stream, text t, std::int16_t width) {
    stream_internal::store_fill(stream, width, t.length);
    if (t.length != 0) stream_internal::store_bytes(stream, t.bytes, t.length);
}

}  // namespace console
