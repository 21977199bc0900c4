// Streams whose operation tables the test fills in: an output stream that records each
// hand-over, and an input stream whose refills deliver chunks the test chose. Each fake
// is its stream's context, so any number live side by side; they stay where they were
// made. The fixtures reset io_result.
#pragma once

#include <console/stream_binding.h>

#include <cstring>
#include <string>
#include <vector>

namespace test_support {

struct fake_output {
    console::text_stream stream{};
    std::string received;                  // every byte handed over, in order
    std::vector<std::size_t> handovers;    // the size of each hand-over, empty ones included
    console::error_code fail_code = console::error_code::none;  // returned by every hand-over while not none
    bool character_device = true;

    static console::error_code hand_over(console::text_stream& s) {
        fake_output& self = *static_cast<fake_output*>(s.context);
        self.handovers.push_back(s.buffer_pos);
        if (self.fail_code == console::error_code::none) self.received.append(reinterpret_cast<const char*>(s.buffer), s.buffer_pos);
        s.buffer_pos = 0;
        return self.fail_code;
    }

    explicit fake_output(bool device = true) : character_device(device) {
        console::take_io_result();
        console::bind_stream(stream, console::mode_output, {.in_out = hand_over, .flush = device ? hand_over : nullptr},
                             this);
    }
    fake_output(const fake_output&) = delete;
    fake_output& operator=(const fake_output&) = delete;

    // The sizes of the hand-overs that carried bytes.
    std::vector<std::size_t> nonempty_handovers() const {
        std::vector<std::size_t> out;
        for (auto n : handovers)
            if (n != 0) out.push_back(n);
        return out;
    }
};

struct fake_input {
    console::text_stream stream{};
    std::vector<std::string> chunks;  // what each refill delivers; then the end of the data
    std::size_t next = 0;
    std::size_t refills = 0;
    console::error_code fail_code = console::error_code::none;  // returned by the refill after the last chunk

    static console::error_code refill(console::text_stream& s) {
        fake_input& self = *static_cast<fake_input*>(s.context);
        ++self.refills;
        s.buffer_pos = 0;
        s.buffer_end = 0;
        if (self.next == self.chunks.size()) return self.fail_code;
        const std::string& chunk = self.chunks[self.next++];
        std::memcpy(s.buffer, chunk.data(), chunk.size());
        s.buffer_end = static_cast<std::uint16_t>(chunk.size());
        return console::error_code::none;
    }

    // The input split into refills of at most 128 bytes, as the operating system would
    // deliver a file.
    static std::vector<std::string> blocks(const std::string& input) {
        std::vector<std::string> out;
        for (std::size_t i = 0; i < input.size(); i += console::stream_buffer_size)
            out.push_back(input.substr(i, console::stream_buffer_size));
        return out;
    }

    explicit fake_input(std::vector<std::string> refills_delivered) : chunks(std::move(refills_delivered)) {
        console::take_io_result();
        console::bind_stream(stream, console::mode_input, {.in_out = refill}, this);
    }
    fake_input(const fake_input&) = delete;
    fake_input& operator=(const fake_input&) = delete;

    // The bytes not yet consumed, in the buffer and in later refills. An LF that the
    // stream has already claimed for a line end (its CR ended a refill) is not among them.
    std::string unconsumed() const {
        std::string out(reinterpret_cast<const char*>(stream.buffer) + stream.buffer_pos,
                        stream.buffer_end - stream.buffer_pos);
        for (std::size_t i = next; i < chunks.size(); ++i) out += chunks[i];
        if (stream.line_end_open != 0 && out.starts_with('\n')) out.erase(0, 1);
        return out;
    }
};

}  // namespace test_support
