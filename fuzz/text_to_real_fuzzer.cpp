// text_to_real on arbitrary tokens of 1 to 64 bytes, against the conversion carried out
// step by step on the exact reference of the arithmetic's tests: every digit as a tenfold
// and a sum, each rounded, the exponent through integer_from_text, one scaling (two below
// 10^-36). The value, the failure and the count left over must agree to the bit, a zero
// is never negative, and read_real on the token gives the same number or error 106.
#include <console/text_stream.h>
#include <console/real6.h>
#include <console/real_text.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "fake_stream.h"
#include "fuzz_check.h"
#include "text_to_real_step_by_step.h"

using namespace console;
using fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    if (size == 0 || size > real_token_limit) return 0;
    const auto count = static_cast<std::uint8_t>(size);
    const text_conversion got = text_to_real(bytes, count);
    const text_conversion expected = test_support::text_to_real_step_by_step(bytes, count);
    require(got.failed == expected.failed, "fails exactly when the step-by-step conversion fails");
    require(got.value == expected.value, "the value of the step-by-step conversion, to the bit");
    if (!got.failed) require(got.left_over == expected.left_over, "leaves over what the step-by-step conversion leaves");
    require(got.left_over <= count, "never more left over than there was");
    if (real_test::exponent_byte(got.value) == 0) require(got.value == Real6{}, "a zero is six zero bytes, never negative");

    // As a typed token: the bytes up to the first blank or end-of-file mark, then a line end.
    std::size_t token_length = 0;
    while (token_length < size && !fuzz::is_blank(bytes[token_length]) && bytes[token_length] != end_of_file_mark)
        ++token_length;
    if (token_length == size) {
        test_support::fake_input in({std::string(reinterpret_cast<const char*>(bytes), size) + "\r\n"});
        const Real6 read = read_real(in.stream);
        const bool accepted = !got.failed && got.left_over == 0;
        require(io_result == (accepted ? error_code::none : error_code::invalid_number),
                "read_real fails with 106 exactly when the token is not a real");
        require(read == (accepted ? got.value : Real6{}), "read_real gives the converted value, or zero");
        io_result = error_code::none;
    }
    return 0;
}
