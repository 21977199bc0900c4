// Random lines for the real6 tool: every operation with random operands, some of them
// bad input, tokens separated by a varying number of spaces and tabs. Reals are random
// bytes half of the time and values near 1 the other half, so both the special cases and
// the common paths are met.
#pragma once

#include <cstdint>
#include <random>
#include <span>
#include <string>
#include <string_view>

namespace real6_bench {

inline constexpr std::string_view operation_names[] = {
    "add", "sub", "mul", "div", "sqr", "int", "frac", "sqrt", "sin", "cos", "cmp", "trunc", "round", "from_int", "to_text",
    "from_text"};

class operation_lines {
public:
    explicit operation_lines(std::uint64_t seed) : random_(seed) {}

    // One line of `name` (one of operation_names), its line end included.
    std::string line(std::string_view name) {
        std::string out(name);
        if (name == "from_int") {
            operand(out, integer_token());
        } else if (name == "from_text") {
            operand(out, decimal_token());
        } else {
            const int reals = name == "to_text" ? 1 : is_binary(name) ? 2 : 1;
            for (int i = 0; i < reals; ++i) operand(out, real_token());
            if (name == "to_text") {
                operand(out, std::to_string(pick(0, 9) == 0 ? pick(-3, 80) : pick(0, 24)));
                operand(out, std::to_string(pick(0, 9) == 0 ? pick(-5, 40) : pick(-1, 12)));
            }
        }
        out += '\n';
        return out;
    }

    // A line of an operation picked at random from `names`, or from all of them.
    std::string line(std::span<const std::string_view> names = operation_names) {
        return line(names[static_cast<std::size_t>(pick(0, static_cast<int>(names.size()) - 1))]);
    }

private:
    static bool is_binary(std::string_view name) {
        return name == "add" || name == "sub" || name == "mul" || name == "div" || name == "cmp";
    }

    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

    void operand(std::string& out, const std::string& token) {
        out.append(static_cast<std::size_t>(pick(0, 7) == 0 ? pick(2, 4) : 1), pick(0, 5) == 0 ? '\t' : ' ');
        out += token;
    }

    std::string real_token() {
        static constexpr char upper[] = "0123456789ABCDEF", lower[] = "0123456789abcdef";
        const int kind = pick(0, 99);
        std::uint8_t bytes[6];
        for (std::uint8_t& b : bytes) b = static_cast<std::uint8_t>(pick(0, 255));
        if (kind < 50) bytes[0] = static_cast<std::uint8_t>(pick(0x81 - 40, 0x81 + 40));
        if (kind < 2) bytes[0] = 0;
        const char* digits = kind % 10 == 9 ? lower : upper;
        std::string token;
        for (std::uint8_t b : bytes) {
            token += digits[b >> 4];
            token += digits[b & 0xF];
        }
        if (kind == 98) token.pop_back();  // bad input: 11 digits
        if (kind == 99) token[static_cast<std::size_t>(pick(0, 11))] = 'g';
        return token;
    }

    std::string integer_token() {
        const int kind = pick(0, 19);
        std::int64_t n = kind < 10 ? pick(-40000, 40000) : static_cast<std::int32_t>(random_());
        if (kind == 19) n = 2147483648LL + pick(0, 1000);  // bad input: beyond 32 bits
        std::string token = std::to_string(n);
        if (kind == 18) token = "+" + token;
        if (kind == 17) token += "x";
        return token;
    }

    std::string decimal_token() {
        std::string token;
        if (pick(0, 3) == 0) token += pick(0, 1) ? '-' : '+';
        const int whole = pick(0, 3) == 0 ? pick(0, 20) : pick(1, 6);
        for (int i = 0; i < whole; ++i) token += static_cast<char>('0' + pick(0, 9));
        if (pick(0, 1)) {
            token += '.';
            for (int i = pick(0, 12); i > 0; --i) token += static_cast<char>('0' + pick(0, 9));
        }
        if (pick(0, 2) == 0) {
            token += pick(0, 1) ? 'E' : 'e';
            if (pick(0, 1)) token += pick(0, 1) ? '-' : '+';
            token += std::to_string(pick(0, 45));
        }
        if (pick(0, 49) == 0) token += "x";
        return token.empty() ? "0" : token;
    }

    std::mt19937_64 random_;
};

}  // namespace real6_bench
