#include "lines.h"

#include <unistd.h>

#include <array>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "answer.h"
#include "failure.h"
#include "operations.h"
#include "output.h"
#include "host_io.h"

namespace real6_tool {

namespace {

enum byte_kind : unsigned char { token_byte, blank_byte, line_end_byte };

constexpr std::array<byte_kind, 256> kinds = [] {
    std::array<byte_kind, 256> k{};
    for (char c : std::string_view(" \t\v\f")) k[static_cast<unsigned char>(c)] = blank_byte;
    for (char c : std::string_view("\n\r")) k[static_cast<unsigned char>(c)] = line_end_byte;
    return k;
}();

// The input buffer holds whole lines and at most one partial line; it is refilled when
// the partial line is all that is left. One byte beyond the valid ones always holds a
// line end, so that scanning a line needs no test for the end of the buffer, and seven
// more may be loaded with it as one word.
constexpr std::size_t input_size = std::size_t{1} << 16;
static_assert(input_size > 2 * line_limit, "a partial line must leave room for a refill");
unsigned char input[input_size + 8];
std::size_t next = 0;  // the first byte not yet taken
std::size_t valid = 0;
bool input_ended = false;

enum class refill_result { read, ended, failed };

// Keeps the bytes from `next` on at the start of the buffer and reads behind them. Every
// answer so far is handed over first: the read may wait.
refill_result refill() {
    if (!hand_over_output()) return refill_result::failed;
    std::memmove(input, input + next, valid - next);
    valid -= next;
    next = 0;
    for (;;) {
        const ssize_t n = read_some(STDIN_FILENO, input + valid, input_size - valid);
        if (n > 0) {
            valid += static_cast<std::size_t>(n);
            input[valid] = '\n';
            return refill_result::read;
        }
        if (n == 0) {
            input_ended = true;
            input[valid] = '\n';
            return refill_result::ended;
        }
        if (errno == EINTR) continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            // A handle opened without blocking: wait for input.
            wait_until_readable(STDIN_FILENO);
            continue;
        }
        report_failure("cannot read standard input", errno);
        return refill_result::failed;
    }
}

struct line_tokens {
    std::string_view tokens[token_limit];
    std::size_t count = 0;
};

// The index of the first byte from `at` on that ends a token: a blank or a line end.
// Eight bytes at a time: every such byte is below 0x21, and the word test marks exactly
// those bytes (the low seven bits of each byte plus 0x5F carry into its top bit, never into
// the next byte), so the first mark in memory order is the first such byte, whichever end
// of the word the processor loads first; that byte is then looked at alone.
std::size_t token_end(std::size_t at) {
    constexpr std::uint64_t lows = 0x7F7F7F7F7F7F7F7F, highs = 0x8080808080808080;
    constexpr std::uint64_t to_top_bit = 0x5F5F5F5F5F5F5F5F;  // 0x80 - 0x21 in every byte
    for (;;) {
        std::uint64_t word;
        std::memcpy(&word, input + at, sizeof word);
        const std::uint64_t marks = ~(((word & lows) + to_top_bit) | word) & highs;
        if (marks == 0) {
            at += 8;
            continue;
        }
        const int before = std::endian::native == std::endian::little ? std::countr_zero(marks) : std::countl_zero(marks);
        at += static_cast<std::size_t>(before) / 8;
        if (kinds[input[at]] != token_byte) return at;
        ++at;  // a control byte within the token
    }
}

// Splits the line that starts at `at` up to its line end; returns the line end's index
// (`valid` when the line is not complete in the buffer).
std::size_t split_line(std::size_t at, line_tokens& line) {
    for (;;) {
        while (kinds[input[at]] == blank_byte) ++at;
        if (kinds[input[at]] == line_end_byte) return at;
        const std::size_t start = at;
        at = token_end(at);
        if (line.count < token_limit) {
            line.tokens[line.count] = {reinterpret_cast<const char*>(input) + start, at - start};
        }
        ++line.count;
    }
}

bool answer_line(const line_tokens& line) {
    answer out(answer_room());
    run_line({line.tokens, line.count < token_limit ? line.count : token_limit}, line.count, out);
    return end_answer(out.text().size());
}

bool answer_too_long() {
    answer out(answer_room());
    out.put_bad("line too long");
    return end_answer(out.text().size());
}

// Skips the rest of a line that is too long, holding none of it. False when the
// input failed.
bool skip_rest_of_line() {
    for (;;) {
        while (kinds[input[next]] != line_end_byte) ++next;
        if (next < valid) {
            ++next;
            return true;
        }
        if (input_ended) return true;
        next = valid;
        if (refill() == refill_result::failed) return false;
    }
}

}  // namespace

int run_lines() {
    input[0] = '\n';
    for (;;) {
        line_tokens line;
        const std::size_t end = split_line(next, line);
        const std::size_t length = end - next;
        if (end == valid && !input_ended) {
            // Not complete: read on, or give it up once it is too long to keep.
            if (length > line_limit) {
                if (!answer_too_long() || !skip_rest_of_line()) return exit_io_failure;
            } else if (refill() == refill_result::failed) {
                return exit_io_failure;
            }
            continue;
        }
        if (length > line_limit) {
            if (!answer_too_long()) return exit_io_failure;
        } else if (line.count != 0) {
            if (!answer_line(line)) return exit_io_failure;
        }
        if (end == valid) break;  // the input has ended
        next = end + 1;
    }
    return hand_over_output() ? exit_answered : exit_io_failure;
}

}  // namespace real6_tool
