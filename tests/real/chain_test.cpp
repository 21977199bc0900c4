// The functions carry their values through their chains unpacked (real_chain.h); each
// step must give the bits of the word operation it stands for, on any operands: zeros,
// sums that cancel, results that leave the range at either end.
#include <gtest/gtest.h>

#include <string>

#include "operands.h"
#include "real/real_chain.h"
#include "real/real_compare.h"

namespace {

using namespace console::real_internal;

std::string shown(real_word x) { return testing::PrintToString(real_of_word(x)); }

struct binary_step {
    const char* name;
    word_result (*word_form)(real_word, real_word);
    chain_value (*chain_form)(chain_value, chain_value);
};

const binary_step binary_steps[] = {
    {"sum", add_words, plus},
    {"difference", sub_words, [](chain_value x, chain_value y) { return plus(x, negated_value(y)); }},
    {"product", mul_words, times},
};

// The chains keep no error: a result that overflows is zero there, as the word
// operation's word is.
void expect_same_bits(const binary_step& step, real_word x, real_word y) {
    const word_result expected = step.word_form(x, y);
    const real_word got = word_of_value(step.chain_form(value_of_word(x), value_of_word(y)));
    ASSERT_EQ(shown(got), shown(expected.word)) << step.name << " of " << shown(x) << " and " << shown(y);
}

TEST(ChainSteps, GiveTheWordOperationsBits) {
    for (const binary_step& step : binary_steps) {
        real_test::operand_source source(31);
        for (long i = 0; i < real_test::property_iterations(); ++i) {
            const real_word x = word_of(source.any());
            // Every other pair lies close, where sums cancel and products and sums carry.
            const real_word y = word_of(i % 2 == 0 ? source.near(real_of_word(x), 2) : source.any());
            expect_same_bits(step, x, y);
            expect_same_bits(step, y, x);
        }
    }
}

TEST(ChainSteps, CompareAsTheWordOperationDoes) {
    real_test::operand_source source(32);
    for (long i = 0; i < real_test::property_iterations(); ++i) {
        const real_word x = word_of(source.any());
        real_word c = word_of(source.near(real_of_word(x), 1)) & ~sign_mask;  // a positive constant
        if (i % 8 == 0 && !is_zero(x)) c = x & ~sign_mask;  // equal magnitudes
        const bool expected = compare_words(x, c) != console::real_order::less;
        ASSERT_EQ(at_least(value_of_word(x), value_of_word(c)), expected) << shown(x) << " against " << shown(c);
    }
}

}  // namespace
