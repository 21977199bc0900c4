// Boost.Multiprecision's binary floating point of 40 bits, cpp_bin_float<40,
// digit_base_2> without expression templates: a second software peer, a header-only
// library whose operations the compiler may inline into the loop.
#include <boost/multiprecision/cpp_bin_float.hpp>
#include <boost/version.hpp>

#include "measure.h"
#include "operands.h"

namespace peers {

namespace {

namespace mp = boost::multiprecision;
using boost_real = mp::number<mp::cpp_bin_float<40, mp::digit_base_2>, mp::et_off>;

// A 40-bit significand fits in the first limb, so this one load covers all of it; sign and
// exponent are kept elsewhere and left out. Returning an integer lets the latency mode wait on the
// result.
std::uint64_t low_bits_of(const boost_real& x) { return static_cast<std::uint64_t>(*x.backend().bits().limbs()); }

// Exact, as for double: 40 bits fit.
boost_real as_boost(console::Real6 x) { return boost_real(as_double(x)); }

// Converting every operand up front keeps the cost of as_boost out of the timed loops.
struct boost_tables {
    table<boost_real> left, right, roots, angles;
    explicit boost_tables(const operand_set& o)
        : left(converted<boost_real>(o.left, as_boost)),
          right(converted<boost_real>(o.right, as_boost)),
          roots(converted<boost_real>(o.roots, as_boost)),
          angles(converted<boost_real>(o.angles, as_boost)) {}
};

}  // namespace

void register_boost() {
    // Static, because the benchmarks run after this function has returned, and because the lambdas
    // can then name b without capturing it.
    static const boost_tables b(operands());
    const std::string c = boost_column;
    // The right operand sits seven entries further on, wrapping at the end of the table: i = 1020
    // takes entry 1027 & 1023 = 3.
    add_both(c, "add", [](std::size_t i) { return low_bits_of(b.left[i] + b.right[wrap(i + 7)]); });
    add_both(c, "sub", [](std::size_t i) { return low_bits_of(b.left[i] - b.right[wrap(i + 7)]); });
    add_both(c, "mul", [](std::size_t i) { return low_bits_of(b.left[i] * b.right[wrap(i + 7)]); });
    add_both(c, "div", [](std::size_t i) { return low_bits_of(b.left[i] / b.right[wrap(i + 7)]); });
    // The unqualified sqrt is found through its argument's namespace.
    add_both(c, "sqrt", [](std::size_t i) { return low_bits_of(sqrt(b.roots[i])); });
    add_both(c, "sin", [](std::size_t i) { return low_bits_of(sin(b.angles[i])); });
    add_both(c, "cos", [](std::size_t i) { return low_bits_of(cos(b.angles[i])); });
}

std::string boost_peer_version() {
    // The macro packs major * 100000 + minor * 100 + patch, so 123456 would read as 1.234.56.
    return "Boost " + std::to_string(BOOST_VERSION / 100000) + "." + std::to_string(BOOST_VERSION / 100 % 1000) + "." +
           std::to_string(BOOST_VERSION % 100);
}

}  // namespace peers
