// text_to_real on arbitrary tokens of 1 to 64 bytes, against the conversion carried out
// step by step on the layer's public steps: every digit through times_ten and the core
// addition, the exponent through integer_from_text, one scaling (two below 10^-36). The
// value, the failure and the count left over must agree to the bit, a zero is never
// negative, and read_real on the token gives the same number or error 106.
#include <console/number_input.h>
#include <console/real6.h>
#include <console/real_text.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "fake_stream.h"
#include "fuzz_check.h"

namespace {

using namespace console;
using fuzz::require;

bool is_digit(std::uint8_t c) { return c >= '0' && c <= '9'; }

text_conversion step_by_step(const std::uint8_t* c, std::uint8_t count) {
    const text_conversion failure{Real6{}, true, 0};
    std::uint8_t i = 0;
    bool negative = false;
    if (c[0] == '+' || c[0] == '-' || c[0] == ' ') {
        negative = c[0] == '-';
        ++i;
    }
    Real6 v{};
    bool overflow = false;
    auto digits = [&] {
        int n = 0;
        for (; i < count && is_digit(c[i]); ++i, ++n) {
            const real_flagged tenfold = times_ten(v);
            const real_flagged sum = real_add_core(tenfold.value, real_from_integer(c[i] - '0'));
            if (tenfold.overflow || sum.overflow) overflow = true;
            v = sum.value;
            if (overflow) break;
        }
        return n;
    };
    int fraction_digits = 0;
    if (digits() > 0) {
        if (!overflow && i < count && c[i] == '.') {
            ++i;
            fraction_digits = digits();
        }
    } else {
        if (i == count || c[i] != '.') return failure;
        ++i;
        fraction_digits = digits();
    }
    if (overflow) return failure;
    int exponent = 0;
    if (i < count && (c[i] == 'E' || c[i] == 'e')) {
        ++i;
        const integer_conversion x = integer_from_text(c + i, static_cast<std::uint8_t>(count - i));
        if (x.failed || x.value < -63 || x.value > 63) return failure;
        exponent = x.value;
        i = static_cast<std::uint8_t>(count - x.left_over);
    }
    int m = exponent - fraction_digits;
    real_flagged scaled{v, false};
    if (m < -36) {
        scaled = scale_pow10(scaled.value, -36);
        m += 36;
    }
    if (!scaled.overflow) scaled = scale_pow10(scaled.value, static_cast<std::int16_t>(m));
    if (scaled.overflow) return failure;
    if (negative && scaled.value.bytes[0] != 0) scaled.value.bytes[5] |= 0x80;
    return {scaled.value, false, static_cast<std::uint8_t>(count - i)};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    if (size == 0 || size > real_token_limit) return 0;
    const auto count = static_cast<std::uint8_t>(size);
    const text_conversion got = text_to_real(bytes, count);
    const text_conversion expected = step_by_step(bytes, count);
    require(got.failed == expected.failed, "fails exactly when the step-by-step conversion fails");
    require(got.value == expected.value, "the value of the step-by-step conversion, to the bit");
    if (!got.failed) require(got.left_over == expected.left_over, "leaves over what the step-by-step conversion leaves");
    require(got.left_over <= count, "never more left over than there was");
    if (got.value.bytes[0] == 0) require(got.value == Real6{}, "a zero is six zero bytes, never negative");

    // As a typed token: the bytes up to the first blank or end-of-file mark, then a line end.
    std::size_t token_length = 0;
    while (token_length < size && !is_blank(bytes[token_length]) && bytes[token_length] != end_of_file_mark)
        ++token_length;
    if (token_length == size) {
        test_support::fake_input in({std::string(reinterpret_cast<const char*>(bytes), size) + "\r\n"});
        const Real6 read = read_real(in.stream);
        const bool accepted = !got.failed && got.left_over == 0;
        require(io_result == (accepted ? 0 : 106), "read_real fails with 106 exactly when the token is not a real");
        require(read == (accepted ? got.value : Real6{}), "read_real gives the converted value, or zero");
        io_result = 0;
    }
    return 0;
}
