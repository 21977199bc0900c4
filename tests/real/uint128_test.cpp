// The leaf's 128-bit integer in both its forms, the 32-bit-digit one and (where the
// compiler has one) the one on the compiler's type, against the tests' reference integer
// (the compiler's own type where there is one): every operation on operands of every
// shape, then on many seeded random ones.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <random>
#include <type_traits>
#include <vector>

#include "exact.h"
#include "real/real_div.h"
#include "real/real_uint128.h"

namespace {

namespace internal = console::real_internal;
using real_test::uint128;

constexpr std::uint64_t all_ones = ~std::uint64_t{0};

uint128 reference_of(std::uint64_t high, std::uint64_t low) { return uint128{high} << 64 | uint128{low}; }

// Words of every shape the long division and the carries care about: zero, one, the
// 32-bit digit boundaries, single and double bits, all ones, and the significand range.
std::vector<std::uint64_t> boundary_words() {
    std::vector<std::uint64_t> words = {0, 1, 2, 3, all_ones, all_ones - 1, 0xFFFF'FFFF, 0x1'0000'0000,
                                        0x1'0000'0001, 0xFFFF'FFFF'0000'0000, 0x8000'0000'0000'0001,
                                        0x7FFF'FFFF'FFFF'FFFF, 0x8000'0000'FFFF'FFFF, 0x5555'5555'5555'5555,
                                        0xAAAA'AAAA'AAAA'AAAA, 0xFFFF'FFFE'FFFF'FFFF};
    for (int bit = 0; bit < 64; ++bit) {
        const std::uint64_t p = std::uint64_t{1} << bit;
        words.insert(words.end(), {p, p - 1, p + 1, all_ones - p, p | p >> 1});
    }
    return words;
}

// The product of the form under test.
template <class Wide>
Wide product_in_form(std::uint64_t a, std::uint64_t b) {
#if defined(__SIZEOF_INT128__)
    if constexpr (std::is_same_v<Wide, internal::uint128_native::uint128>) {
        return internal::uint128_native::wide_product(a, b);
    } else
#endif
    {
        return internal::uint128_words::wide_product(a, b);
    }
}

// One form of the helper, checked against the reference on one pair of words and a
// divisor; the helper's answers are compared as words.
template <class Wide>
void check_pair(std::uint64_t high, std::uint64_t low, std::uint64_t other, int places) {
    const Wide a{high, low}, b{other, low ^ other};
    const uint128 ra = reference_of(high, low), rb = reference_of(other, low ^ other);
    auto same = [](Wide got, uint128 expected) {
        return got.high() == static_cast<std::uint64_t>(expected >> 64) &&
               got.low() == static_cast<std::uint64_t>(expected);
    };
    SCOPED_TRACE(::testing::Message() << std::hex << high << ' ' << low << ' ' << other << std::dec << " by "
                                      << places);
    EXPECT_TRUE(same(a + b, ra + rb));
    EXPECT_TRUE(same(a - b, ra - rb));
    EXPECT_TRUE(same(a | b, ra | rb));
    EXPECT_TRUE(same(a << places, ra << places));
    EXPECT_TRUE(same(a >> places, ra >> places));
    EXPECT_EQ(a == b, ra == rb);
    EXPECT_EQ(a < b, ra < rb);
    EXPECT_EQ(a > b, ra > rb);
    EXPECT_EQ(a <= b, ra <= rb);
    EXPECT_TRUE(same(product_in_form<Wide>(low, other), uint128{low} * uint128{other}));
    EXPECT_EQ(internal::bit_width(a), ra == 0 ? 0 : 128 - [&] {
        int zeros = 0;
        for (uint128 v = ra; (v >> 127) == 0; v = v << 1) ++zeros;
        return zeros;
    }());
    if (other != 0) {
        const auto wide = internal::divmod(a, other);
        EXPECT_TRUE(same(wide.quotient, ra / other));
        EXPECT_EQ(wide.remainder, static_cast<std::uint64_t>(ra % other));
        // The narrow division on the largest dividend below other × 2^64 of these words.
        const std::uint64_t narrow_high = high % other;
        const auto narrow = narrow_divmod(Wide{narrow_high, low}, other);
        const uint128 rn = reference_of(narrow_high, low);
        EXPECT_EQ(narrow.quotient, static_cast<std::uint64_t>(rn / other));
        EXPECT_EQ(narrow.remainder, static_cast<std::uint64_t>(rn % other));
    }
}

template <class Wide>
void check_boundaries() {
    const std::vector<std::uint64_t> words = boundary_words();
    // Every pair of high word and other operand, the low word going round the shapes.
    std::size_t step = 0;
    for (std::uint64_t high : words) {
        for (std::uint64_t other : words) {
            check_pair<Wide>(high, words[step * 7 % words.size()], other, static_cast<int>(step % 128));
            ++step;
        }
        if (::testing::Test::HasFailure()) return;
    }
}

// How many random operand triples: UINT128_ITERATIONS, or a default that keeps the test
// short under emulation.
long random_iterations() {
    const char* setting = std::getenv("UINT128_ITERATIONS");
    const long n = setting != nullptr ? std::atol(setting) : 0;
    return n > 0 ? n : 300000;
}

template <class Wide>
void check_random() {
    std::mt19937_64 random(20270104);
    for (long i = 0; i < random_iterations(); ++i) {
        // Each word of any width, so that short divisors and quotients come up often.
        auto word = [&] { return random() >> (random() % 64); };
        const std::uint64_t high = word(), low = word(), other = word();
        check_pair<Wide>(high, low, other, static_cast<int>(random() % 128));
        if (::testing::Test::HasFailure()) return;
    }
}

// The long division's digit corrections happen where the divisor's second digit is large
// against its first: every normalisation shift, with quotient digits at their limits.
template <class Wide>
void check_division_corrections() {
    std::mt19937_64 random(26);
    for (int shift = 0; shift < 64; ++shift) {
        for (int i = 0; i < 2000; ++i) {
            const std::uint64_t d = (std::uint64_t{1} << 63 | random() | 0xFFFF'FF00) >> shift;
            const std::uint64_t high = i % 2 == 0 ? d - 1 : random() % d;
            check_pair<Wide>(high, i % 3 == 0 ? all_ones : random(), d, i % 128);
        }
        if (::testing::Test::HasFailure()) return;
    }
}

TEST(Uint128, WordsFormOnEveryShapeOfOperand) { check_boundaries<internal::uint128_words::uint128>(); }
TEST(Uint128, WordsFormOnRandomOperands) { check_random<internal::uint128_words::uint128>(); }
TEST(Uint128, WordsFormDivisionCorrections) { check_division_corrections<internal::uint128_words::uint128>(); }

#if defined(__SIZEOF_INT128__)
TEST(Uint128, NativeFormOnEveryShapeOfOperand) { check_boundaries<internal::uint128_native::uint128>(); }
TEST(Uint128, NativeFormOnRandomOperands) { check_random<internal::uint128_native::uint128>(); }
#endif

// The quotient of the division's significands, Mx doubled where it is below My, against
// one 128-bit division; only its leading 41 bits (from bit 7 up) are the quotient.
void check_quotient(std::uint64_t mx, std::uint64_t my) {
    const std::uint64_t d = mx < my ? 2 * mx : mx;
    ASSERT_EQ(console::real_internal::significand_quotient(d, my) >> 7, static_cast<std::uint64_t>((uint128{d} << 40) / my))
        << mx << " / " << my;
}

// At the ends of the significand range and at random.
TEST(Uint128, SignificandQuotientIsTheWideQuotient) {
    constexpr std::uint64_t low = std::uint64_t{1} << 39, high = (std::uint64_t{1} << 40) - 1;
    std::vector<std::uint64_t> significands = {low, low + 1, high, high - 1, (low + high) / 2};
    std::mt19937_64 random(41);
    for (int i = 0; i < 200000; ++i) significands.push_back(low | (random() & (low - 1)));
    for (std::size_t i = 0; i < significands.size(); ++i) {
        check_quotient(significands[i], significands[(i * 7919 + 3) % significands.size()]);
        if (::testing::Test::HasFailure()) return;
    }
}

// Dividends whose quotient lies a few units of 1/My from an integer, above or below, or on
// it, where the double quotient lands on the integer and the remainder decides. D is found from
// D × 2^40 ≡ target (mod My), with 2^-40 mod an odd My as ((My + 1) / 2)^40.
TEST(Uint128, SignificandQuotientNearAndOnIntegers) {
    constexpr std::uint64_t low = std::uint64_t{1} << 39, high = (std::uint64_t{1} << 40) - 1;
    std::mt19937_64 random(43);
    int checked = 0;
    const auto check = [&](std::uint64_t mx, std::uint64_t my) {
        check_quotient(mx, my);
        ++checked;
    };
    for (int i = 0; i < 20000; ++i) {
        const std::uint64_t my = (low | (random() & (low - 1))) | 1;
        const uint128 half = uint128{(my + 1) / 2};
        uint128 inverse{1};
        for (int k = 0; k < 40; ++k) inverse = inverse * half % uint128{my};
        for (const std::uint64_t distance : {std::uint64_t{0}, std::uint64_t{1}, std::uint64_t{2}, std::uint64_t{3}, my - 1, my - 2, my - 3}) {
            const auto r = static_cast<std::uint64_t>(uint128{distance} * inverse % uint128{my});
            // D = r + My in [My, 2 My): as a dividend Mx = D itself, or D / 2 below My.
            const std::uint64_t d = r + my;
            if (d <= high) check(d, my);
            if (d % 2 == 0 && d / 2 < my) check(d / 2, my);
            if (::testing::Test::HasFailure()) return;
        }
    }
    // Quotients that are integers: equal significands, powers of two, and My = 3 × 2^38.
    for (std::uint64_t mx = low; mx <= high; mx += (low / 4096) * 3) {
        check(mx, mx);
        check(mx, low);
        check(mx + (3 - mx % 3) % 3, 3 * (low / 2));
    }
    EXPECT_GT(checked, 60000);
}

}  // namespace
