// Every case of the square root's rule (real_sqrt.h) against the iteration it stands for:
// each significand with an exponent byte of each parity (2^40 operands), as the
// iteration's steps are the same on x·4^k. Where the rule decides, its root must be the
// iteration's; where it leaves the root to the iteration, the operand must lie in the
// band. Prints how the iteration's results lie about the exact root and exits 1 on any
// operand that breaks the rule.
//
//     sqrt_rule_check [THREADS [FIRST_BLOCK [BLOCKS]]]
//
// The 2^39 significands go in 2^15 blocks of 2^24; a part of them checks a part. All of
// them take about four core-hours.
//
// The iteration here runs on eight operands at once in vector arithmetic (built for the
// processor it runs on, scripts/check-sqrt-rule), its divide in double precision
// corrected to the exact quotient: one operand at a time it would take twice as long.
// One operand in 256 also goes through the reference iteration and the library's root as
// they stand, which must agree with it.
#include <algorithm>
#include <atomic>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include "console/real_functions.h"
#include "exact_root.h"
#include "real/real_sqrt.h"

namespace {

using namespace console::real_internal;

constexpr int block_bits = 24;
constexpr std::uint64_t below_quarter[16] = {64, 96, 128, 160, 192, 208, 224, 232, 240, 244, 248, 250, 252, 253, 254, 255};
constexpr std::uint64_t blocks_in_all = std::uint64_t{1} << (39 - block_bits);

// real_internal::iterated_root on eight operands side by side in vector arithmetic.
namespace lanes {

typedef std::int64_t i64x8 __attribute__((vector_size(64)));
typedef double f64x8 __attribute__((vector_size(64)));
constexpr int width = 8;

// Working values; every exponent and significand here is far below 2^62, so they compare
// as signed.
struct value {
    i64x8 exponent;
    i64x8 working;
};

// ⌊log2 v⌋ for 0 < v < 2^53, from the exponent of the double, which holds v exactly.
inline i64x8 log2_floor(i64x8 v) {
    const f64x8 d = __builtin_convertvector(v, f64x8);
    i64x8 bits;
    std::memcpy(&bits, &d, sizeof bits);
    return (bits >> 52) - 1023;
}

// rounded().
inline value rounded(value v) {
    const i64x8 working = v.working + 128;
    const i64x8 carry = working >> 48;
    return {v.exponent + carry, (working >> carry) & ~i64x8{} << 8};
}

// plus(q, g) for positive q and g: the like-sign sum, rounded. Out of range (no step
// here leaves it) the lane is marked.
inline value sum(value q, value g, i64x8& out_of_range) {
    const i64x8 q_big = q.exponent >= g.exponent;
    const value big{q_big ? q.exponent : g.exponent, q_big ? q.working : g.working};
    const value small{q_big ? g.exponent : q.exponent, q_big ? g.working : q.working};
    const i64x8 d = big.exponent - small.exponent;
    const i64x8 far = d >= 41;
    const i64x8 working = big.working + (small.working >> (far ? 0 : d));
    const i64x8 carry = working >> 48;
    const value r = rounded({big.exponent + carry, working >> carry});
    const value s{far ? big.exponent : r.exponent, far ? big.working : r.working};
    out_of_range |= s.exponent <= 0 || s.exponent >= 256;
    return s;
}

// The exponent of plus(s, −g), rounded, for positive s and g: 0 for a zero difference.
inline i64x8 difference_exponent(value s, value g) {
    const i64x8 s_big = s.exponent >= g.exponent;
    const value big{s_big ? s.exponent : g.exponent, s_big ? s.working : g.working};
    const value small{s_big ? g.exponent : s.exponent, s_big ? g.working : s.working};
    const i64x8 d = big.exponent - small.exponent;
    const i64x8 far = d >= 41;
    const i64x8 small_w = small.working >> (far ? 0 : d);
    const i64x8 working = small_w >= big.working ? small_w - big.working : big.working - small_w;
    const i64x8 zero = working == 0;
    const i64x8 shift = 47 - log2_floor(zero ? 1 : working);
    const i64x8 exponent = big.exponent - shift;
    const i64x8 carry = ((working << (zero ? 0 : shift)) + 128) >> 48;
    const i64x8 near_exponent = zero || exponent <= 0 ? 0 : exponent + carry;
    return far ? big.exponent : near_exponent;
}

// rounded(quotient_of(x, y)), the quotient ⌊Mx·2^41 / My⌋ from the double quotient,
// within 2^-10 of it, and one step either way on the remainder, which its low 64 bits
// hold exactly.
inline value quotient(value x, value y) {
    const i64x8 mx = x.working >> 8, my = y.working >> 8;
    const i64x8 wide = -(mx >= my);  // the compare gives -1 or 0
    const f64x8 estimate = __builtin_convertvector(mx, f64x8) * 0x1p41 / __builtin_convertvector(my, f64x8);
    i64x8 q = __builtin_convertvector(estimate, i64x8);
    const i64x8 remainder = (mx << 41) - q * my;
    q = remainder < 0 ? q - 1 : remainder >= my ? q + 1 : q;
    return rounded({x.exponent - y.exponent + 128 + wide, q << (7 - wide)});
}

// The root words of eight positive operands of exponent bytes e and working significands
// m; a lane the iteration has not stopped on after five steps (none seen), or that left
// the range, is marked in unsure.
inline i64x8 iterated_sqrt(i64x8 e, i64x8 m, i64x8& unsure) {
    const i64x8 estimate_exponent = 128 + ((e - 128) >> 1);
    const i64x8 threshold = estimate_exponent - 20;
    const value xv{e, m};
    value g{estimate_exponent, m};
    value q{e - estimate_exponent + 129, i64x8{} + (std::int64_t{1} << 47)};
    i64x8 stopped = i64x8{} == 1, result = i64x8{}, out_of_range = stopped;
    for (int k = 0; k < 5; ++k) {
        value s = sum(q, g, out_of_range);
        s.exponent -= 1;
        const i64x8 stop = difference_exponent(s, g) < threshold;
        g = s;
        result = stopped ? result : (s.working & 0x7FFF'FFFF'FF00) | s.exponent;
        stopped |= stop;
        if (k < 4) q = quotient(xv, g);
    }
    unsure = stopped == 0 || out_of_range != 0;
    return result;
}

}  // namespace lanes

// Of the iteration's results on one part of the operands.
struct tally {
    std::uint64_t cases = 0;
    std::uint64_t differing = 0;
    std::uint64_t truncated = 0;  // the iteration gave ⌊√N⌋
    std::uint64_t above = 0;      // ⌊√N⌋ + 1
    std::uint64_t elsewhere = 0;  // anything else
    std::uint64_t above_nearest = 0;  // ⌊√N⌋ + 1 where f < 1/2
    std::uint64_t left_to_iteration = 0;
    // ⌊√N⌋ + 1 where f < a/1024, for each a of below_quarter: a band of the iteration
    // narrower than the rule's, [a/1024, 1/4), holds where it is 0 and nothing is
    // elsewhere.
    std::uint64_t above_below[16] = {};
    std::uint64_t sampled = 0;
    double lowest_above = 2;     // the least f whose result is ⌊√N⌋ + 1
    double highest_truncated = -1;  // the greatest f whose result is ⌊√N⌋
    real_word first_differing = 0;

    void add(const tally& o) {
        cases += o.cases;
        differing += o.differing;
        truncated += o.truncated;
        above += o.above;
        elsewhere += o.elsewhere;
        above_nearest += o.above_nearest;
        left_to_iteration += o.left_to_iteration;
        for (int i = 0; i < 16; ++i) above_below[i] += o.above_below[i];
        sampled += o.sampled;
        lowest_above = std::min(lowest_above, o.lowest_above);
        highest_truncated = std::max(highest_truncated, o.highest_truncated);
        if (first_differing == 0) first_differing = o.first_differing;
    }
};

// The significand of a word's root as 41 bits, ⌊√N⌋ scaled as the root of an operand of
// exponent byte e, so that a carry to 2^40 compares as one more.
std::uint64_t root_units(real_word root, int e) {
    const std::uint64_t m = working_of(root) >> guard_bits;
    const int expected = (e + 168 - (e % 2 == 1 ? 39 : 40)) / 2;
    return exponent_of(root) == expected ? m : m << 1;
}

void check_one(real_word x, std::uint64_t m, int e, int shift, real_word old_root, tally& t) {
    const rule_root rule = root_by_rule(x);
    ++t.cases;
    bool broken = false;
    if (m % 256 == 0) {
        ++t.sampled;
        broken = console::real_internal::iterated_root(x) != old_root || console::real_sqrt_core(console::Real6{x}).value.word != old_root;
    }
    const real_test::exact_root exact = real_test::exact_root_of(m, shift);
    const std::uint64_t r = exact.root, rem = exact.remainder;
    const double root = std::sqrt(static_cast<double>(m) * std::ldexp(1.0, shift));
    if (rule.decided) {
        broken = broken || rule.word != old_root;
    } else {
        ++t.left_to_iteration;
        // 1/16 ≤ f < 1/4
        broken = broken || 256 * rem < 32 * r + 1 || 16 * rem >= 8 * r + 1;
    }
    if (broken && t.differing++ == 0) t.first_differing = x;
    const std::uint64_t got = root_units(old_root, e);
    // f = (N − r²) / (√N + r)
    if (got == r) {
        ++t.truncated;
        if (256 * rem >= 32 * r + 1) t.highest_truncated = std::max(t.highest_truncated, static_cast<double>(rem) / (root + static_cast<double>(r)));
    } else if (got == r + 1) {
        ++t.above;
        // f < 1/2 ⇔ 4(N − r²) < 4r + 1
        if (4 * rem < 4 * r + 1) ++t.above_nearest;
        if (16 * rem < 8 * r + 1) {
            t.lowest_above = std::min(t.lowest_above, static_cast<double>(rem) / (root + static_cast<double>(r)));
            // f < a/b ⇔ N < (r + a/b)² ⇔ b²(N − r²) < 2rab + a²
            for (int i = 0; i < 16; ++i) {
                const std::uint64_t a = below_quarter[i];
                if ((rem << 20) < 2 * r * a * 1024 + a * a) ++t.above_below[i];
            }
        }
    } else {
        ++t.elsewhere;
    }
}

void check_block(std::uint64_t block, tally& t) {
    for (const int e : {129, 130}) {
        const int shift = e % 2 == 1 ? 39 : 40;
        const std::uint64_t first = implied_one + (block << block_bits);
        for (std::uint64_t m0 = first; m0 < first + (std::uint64_t{1} << block_bits); m0 += lanes::width) {
            lanes::i64x8 m;
            for (int l = 0; l < lanes::width; ++l) m[l] = static_cast<std::int64_t>(m0) + l;
            lanes::i64x8 unsure;
            const lanes::i64x8 roots = lanes::iterated_sqrt(lanes::i64x8{} + e, m << guard_bits, unsure);
            for (int l = 0; l < lanes::width; ++l) {
                const auto mi = static_cast<std::uint64_t>(m[l]);
                const real_word x = (mi & fraction_mask) << guard_bits | static_cast<real_word>(e);
                const real_word old_root = unsure[l] != 0 ? console::real_internal::iterated_root(x) : static_cast<real_word>(roots[l]);
                check_one(x, mi, e, shift, old_root, t);
            }
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    const unsigned threads = argc > 1 ? static_cast<unsigned>(std::atoi(argv[1])) : 4;
    const std::uint64_t first_block = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 0;
    const std::uint64_t blocks = argc > 3 ? std::strtoull(argv[3], nullptr, 10) : blocks_in_all - first_block;
    std::atomic<std::uint64_t> next{first_block};
    std::mutex lock;
    tally all;
    std::uint64_t done = 0;
    std::uint64_t prefix = 0;  // blocks first_block to first_block + prefix checked
    std::vector<bool> finished(static_cast<std::size_t>(blocks));
    std::vector<std::thread> workers;
    for (unsigned i = 0; i < threads; ++i) {
        workers.emplace_back([&] {
            for (;;) {
                const std::uint64_t block = next++;
                if (block >= first_block + blocks) return;
                tally t;
                check_block(block, t);
                const std::lock_guard<std::mutex> held(lock);
                all.add(t);
                finished[static_cast<std::size_t>(block - first_block)] = true;
                while (prefix < blocks && finished[static_cast<std::size_t>(prefix)]) ++prefix;
                if (++done % 64 == 0) {
                    std::fprintf(stderr, "%" PRIu64 " of %" PRIu64 " blocks, all from %" PRIu64 " to %" PRIu64 " done; breaking the rule: %" PRIu64 "\n",
                                 done, blocks, first_block, first_block + prefix, all.differing);
                }
            }
        });
    }
    for (std::thread& w : workers) w.join();
    std::printf("operands checked: %" PRIu64 " (significand blocks %" PRIu64 " to %" PRIu64 " of %" PRIu64 ", both parities)\n",
                all.cases, first_block, first_block + blocks - 1, blocks_in_all);
    std::printf("operands breaking the rule: %" PRIu64 " (left to the iteration: %" PRIu64 "; also through the reference and the library: %" PRIu64 ")\n",
                all.differing, all.left_to_iteration, all.sampled);
    if (all.differing != 0) std::printf("first differing operand word: %#" PRIx64 "\n", all.first_differing);
    std::printf("iteration gave floor(root): %" PRIu64 ", floor(root) + 1: %" PRIu64 " (of them with f < 1/2: %" PRIu64 "), other: %" PRIu64 "\n",
                all.truncated, all.above, all.above_nearest, all.elsewhere);
    std::printf("least f below 1/4 with floor(root) + 1: %.9f (2: none); greatest f with floor(root): %.9f\n", all.lowest_above, all.highest_truncated);
    for (int i = 0; i < 16; ++i) {
        std::printf("floor(root) + 1 where f < %" PRIu64 "/1024: %" PRIu64 "\n", below_quarter[i], all.above_below[i]);
    }
    return all.differing == 0 && all.elsewhere == 0 ? 0 : 1;
}
