// The input layer on arbitrary bytes: a sequence of read_integer, read_real and
// end_read_line on an input stream whose refills deliver the bytes 1 to 128 at a time.
//
// Each read must give what a plain reading of the same bytes from one array gives (the
// tokens, the numbers, the errors and how far it consumed), whatever the refill sizes:
// the sizes the input names, whole blocks of 128 as a file delivers them, and single
// bytes. After every operation the stream's buffer invariants hold.
//
// The input: a byte n and n operation bytes (at most 64); a byte m and m refill sizes (at
// most 32; none: blocks of 128); a byte that says how the data end (0: the end of the
// data, otherwise a refill that fails with an error number); then the data.
//
// An operation byte: its value modulo 3 picks read_integer, read_real or end_read_line;
// its top bit keeps a pending error for the next operation (a program would stop there),
// which must then do nothing. Otherwise the error is cleared, so one input reads on.
#include <console/integer_text.h>
#include <console/text_stream.h>
#include <console/real_text.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fake_stream.h"
#include "fuzz_check.h"

namespace {

using namespace console;
using fuzz::require;

enum class operation : std::uint8_t { read_integer, read_real, end_read_line };

struct script {
    std::vector<std::uint8_t> operations;
    std::vector<std::size_t> refill_sizes;
    error_code failing_refill = error_code::none;  // the error of the refill after the data
    std::string data;
};

script parse(const std::uint8_t* bytes, std::size_t size) {
    script s;
    std::size_t at = 0;
    auto next = [&]() -> std::uint8_t { return at < size ? bytes[at++] : 0; };
    for (std::size_t n = next() % 65; n > 0 && at < size; --n) s.operations.push_back(next());
    for (std::size_t m = next() % 33; m > 0 && at < size; --m) s.refill_sizes.push_back(next() % 128 + 1);
    constexpr error_code errors[] = {error_code::none,          error_code::access_denied,    error_code::invalid_handle,
                                     error_code::general_failure, error_code::device_not_ready, error_code::device_failure};
    s.failing_refill = errors[next() % 6];
    s.data.assign(reinterpret_cast<const char*>(bytes) + at, size - at);
    return s;
}

// What one operation gave: the number read, the error left, the bytes consumed so far.
struct outcome {
    std::int32_t integer = 0;
    Real6 real{};
    error_code error = error_code::none;
    std::size_t consumed = 0;
};

// The reading of the bytes as the layer defines it, from one array and one position; the
// conversions of a token are the layer's own, which have fuzz targets of their own.
class plain_reader {
public:
    explicit plain_reader(const script& s) : s_(s) {}

    outcome run(std::uint8_t op_byte) {
        outcome o;
        if (error_ == error_code::none) {
            switch (static_cast<operation>(op_byte % 3)) {
                case operation::read_integer: o.integer = read_integer(); break;
                case operation::read_real: o.real = read_real(); break;
                case operation::end_read_line: end_read_line(); break;
            }
        }
        o.error = error_;
        o.consumed = at_;
        if ((op_byte & 0x80) == 0) error_ = error_code::none;
        return o;
    }

private:
    // The next byte for a recogniser, or none: the data have ended, and the refill that
    // found it so leaves its error.
    bool byte_available() {
        if (at_ < s_.data.size()) return true;
        if (s_.failing_refill != error_code::none) error_ = s_.failing_refill;
        return false;
    }
    std::uint8_t byte() const { return static_cast<std::uint8_t>(s_.data[at_]); }

    std::string token(std::size_t limit) {
        std::string t;
        while (byte_available()) {
            const std::uint8_t b = byte();
            if (b == end_of_file_mark) break;
            if (fuzz::is_blank(b)) {
                if (!t.empty()) break;
                ++at_;
                continue;
            }
            t += static_cast<char>(b);
            ++at_;
            if (t.size() == limit) break;
        }
        return t;
    }

    std::int32_t read_integer() {
        const std::string t = token(integer_token_limit);
        if (t.empty()) return 0;
        const integer_conversion c =
            integer_from_text(reinterpret_cast<const std::uint8_t*>(t.data()), static_cast<std::uint8_t>(t.size()));
        if (c.failed || c.left_over != 0) {
            error_ = error_code::invalid_number;
            return 0;
        }
        return c.value;
    }

    Real6 read_real() {
        const std::string t = token(real_token_limit);
        if (t.empty()) return Real6{};
        const text_conversion c =
            text_to_real(reinterpret_cast<const std::uint8_t*>(t.data()), static_cast<std::uint8_t>(t.size()));
        if (c.failed || c.left_over != 0) {
            error_ = error_code::invalid_number;
            return Real6{};
        }
        return c.value;
    }

    // Through CR LF, a CR alone or an LF alone; never past the end-of-file mark.
    void end_read_line() {
        while (byte_available()) {
            const std::uint8_t b = byte();
            if (b == end_of_file_mark) return;
            ++at_;
            if (b == 10) return;
            // The byte after a CR is looked at only when it is there: the data ending after
            // the CR end the line without another refill, and so without its error.
            if (b == 13) {
                if (at_ < s_.data.size() && byte() == 10) ++at_;
                return;
            }
        }
    }

    const script& s_;
    std::size_t at_ = 0;
    error_code error_ = error_code::none;
};

std::vector<std::string> split(const std::string& data, const std::vector<std::size_t>& sizes) {
    std::vector<std::string> refills;
    for (std::size_t at = 0, i = 0; at < data.size(); ++i) {
        const std::size_t take = sizes.empty() ? stream_buffer_size : sizes[i % sizes.size()];
        refills.push_back(data.substr(at, take));
        at += take;
    }
    return refills;
}

void check_invariants(const text_stream& stream) {
    require(stream.mode == mode_input, "the stream stays open for input");
    require(stream.buffer_size == stream_buffer_size, "the buffer size stays 128");
    require(stream.buffer == stream.buffer_bytes, "the stream reads into its own buffer");
    require(stream.buffer_pos <= stream.buffer_end, "buffer_pos <= buffer_end");
    require(stream.buffer_end <= stream.buffer_size, "buffer_end <= buffer_size");
}

// The operations on the layer's input stream, refilled in the pieces given.
std::vector<outcome> read_in_pieces(const script& s, const std::vector<std::string>& pieces) {
    test_support::fake_input in(pieces);
    in.fail_code = s.failing_refill;
    std::size_t delivered = 0;
    std::vector<outcome> outcomes;
    for (std::uint8_t op_byte : s.operations) {
        outcome o;
        switch (static_cast<operation>(op_byte % 3)) {
            case operation::read_integer: o.integer = console::read_integer(in.stream); break;
            case operation::read_real: o.real = console::read_real(in.stream); break;
            case operation::end_read_line: console::end_read_line(in.stream); break;
        }
        check_invariants(in.stream);
        delivered = 0;
        for (std::size_t i = 0; i < in.next; ++i) delivered += pieces[i].size();
        o.error = io_result;
        o.consumed = delivered - (in.stream.buffer_end - in.stream.buffer_pos);
        // An LF the stream has claimed for a line end whose CR ended a refill is consumed
        // already, though its refill is still to come.
        if (in.stream.line_end_open != 0 && o.consumed < s.data.size() && s.data[o.consumed] == '\n') ++o.consumed;
        if ((op_byte & 0x80) == 0) io_result = error_code::none;
        outcomes.push_back(o);
    }
    return outcomes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const script s = parse(bytes, size);
    std::vector<outcome> expected;
    plain_reader plain(s);
    for (std::uint8_t op_byte : s.operations) expected.push_back(plain.run(op_byte));

    for (const auto& sizes : {s.refill_sizes, std::vector<std::size_t>{}, std::vector<std::size_t>{1}}) {
        const std::vector<outcome> got = read_in_pieces(s, split(s.data, sizes));
        for (std::size_t i = 0; i < got.size(); ++i) {
            require(got[i].integer == expected[i].integer, "read_integer gives the number of the plain reading");
            require(got[i].real == expected[i].real, "read_real gives the number of the plain reading");
            require(got[i].error == expected[i].error, "a read leaves the error of the plain reading");
            require(got[i].consumed == expected[i].consumed, "a read consumes what the plain reading consumes");
        }
    }
    return 0;
}
