// The software peers of the same precision, where they were found at build time: MPFR at
// 40 bits rounding to nearest (BENCHMARK_HAVE_MPFR), and Boost.Multiprecision's
// cpp_bin_float<40, digit_base_2> without expression templates, header-only, so that the
// compiler may inline it into the loop (BENCHMARK_HAVE_BOOST). Same values as operands.h.
#pragma once

#include <string>

#include "kernels.h"

#ifdef BENCHMARK_HAVE_MPFR
#include <mpfr.h>

namespace bench::mpfr {

inline constexpr mpfr_prec_t bits = 40;

// Each entry reaches its significand through a pointer that mpfr_init2 sets, so a plain copy of an
// entry would share that storage with the original.
struct values {
    table<__mpfr_struct> entries;
    explicit values(const table<console::Real6>& reals) {
        for (std::size_t i = 0; i < table_size; ++i) {
            // Initialisation comes first because it allocates the significand and fixes the
            // precision to which mpfr_set_d rounds.
            mpfr_init2(&entries[i], bits);
            mpfr_set_d(&entries[i], as_double(reals[i]), MPFR_RNDN);  // exact
        }
    }
    mpfr_srcptr operator[](std::size_t i) const { return &entries[i]; }
};

// The kernels below read their operands from here and write into the one `out`, initialised once
// so that no allocation for the result falls into a measured operation. Each call overwrites the
// previous result, so two threads must not run these kernels at once.
struct tables {
    values left, right, roots, angles, rounded;
    mpfr_t out;
    explicit tables(const operand_set& o)
        : left(o.left), right(o.right), roots(o.roots), angles(o.angles), rounded(o.rounded) {
        mpfr_init2(out, bits);
    }
    // Sign and exponent are left out: 1, 2 and -1 all give the same limb. The value shows that the
    // result was used, not what it is.
    std::uint64_t result() const { return out->_mpfr_d[0]; }  // the leading limb
};
extern tables m;

// The right operand is taken seven entries further on, wrapped because i + 7 passes the end of the
// table for the last indices.
inline std::uint64_t add(std::size_t i) { mpfr_add(m.out, m.left[i], m.right[wrap(i + 7)], MPFR_RNDN); return m.result(); }
inline std::uint64_t sub(std::size_t i) { mpfr_sub(m.out, m.left[i], m.right[wrap(i + 7)], MPFR_RNDN); return m.result(); }
inline std::uint64_t mul(std::size_t i) { mpfr_mul(m.out, m.left[i], m.right[wrap(i + 7)], MPFR_RNDN); return m.result(); }
inline std::uint64_t div(std::size_t i) { mpfr_div(m.out, m.left[i], m.right[wrap(i + 7)], MPFR_RNDN); return m.result(); }
inline std::uint64_t sqrt(std::size_t i) { mpfr_sqrt(m.out, m.roots[i], MPFR_RNDN); return m.result(); }
inline std::uint64_t sin(std::size_t i) { mpfr_sin(m.out, m.angles[i], MPFR_RNDN); return m.result(); }
inline std::uint64_t cos(std::size_t i) { mpfr_cos(m.out, m.angles[i], MPFR_RNDN); return m.result(); }
inline std::uint64_t from_integer(std::size_t i) { mpfr_set_si(m.out, operand_values.integers[i], MPFR_RNDN); return m.result(); }
// Returns the integer itself and leaves `out` untouched. Ties go to even, so 2.5 gives 2, and a
// negative result wraps: -1 becomes 2^64 - 1.
inline std::uint64_t round(std::size_t i) { return static_cast<std::uint64_t>(mpfr_get_si(m.rounded[i], MPFR_RNDN)); }

inline std::string version() { return std::string("MPFR ") + mpfr_get_version() + " on GMP " + gmp_version; }

}  // namespace bench::mpfr
#endif

#ifdef BENCHMARK_HAVE_BOOST
#include <boost/multiprecision/cpp_bin_float.hpp>
#include <boost/version.hpp>

namespace bench::boost_peer {

namespace mp = boost::multiprecision;
using real = mp::number<mp::cpp_bin_float<40, mp::digit_base_2>, mp::et_off>;

struct tables {
    table<real> left, right, roots, angles;
    explicit tables(const operand_set& o)
        : left(converted<real>(o.left, as)), right(converted<real>(o.right, as)),
          roots(converted<real>(o.roots, as)), angles(converted<real>(o.angles, as)) {}
    static real as(console::Real6 x) { return real(as_double(x)); }  // exact, as for double
};
// Constant, unlike the MPFR tables, because each operation returns a new number instead of writing
// to shared storage.
extern const tables b;

// The first limb of the significand, without sign or exponent, so 1 and 2 give the same number.
inline std::uint64_t low(const real& x) { return static_cast<std::uint64_t>(*x.backend().bits().limbs()); }
inline std::uint64_t add(std::size_t i) { return low(b.left[i] + b.right[wrap(i + 7)]); }
inline std::uint64_t sub(std::size_t i) { return low(b.left[i] - b.right[wrap(i + 7)]); }
inline std::uint64_t mul(std::size_t i) { return low(b.left[i] * b.right[wrap(i + 7)]); }
inline std::uint64_t div(std::size_t i) { return low(b.left[i] / b.right[wrap(i + 7)]); }
// The qualified name selects the library's function on numbers; the sqrt of this namespace takes
// an index.
inline std::uint64_t sqrt(std::size_t i) { return low(boost::multiprecision::sqrt(b.roots[i])); }
inline std::uint64_t sin(std::size_t i) { return low(boost::multiprecision::sin(b.angles[i])); }
inline std::uint64_t cos(std::size_t i) { return low(boost::multiprecision::cos(b.angles[i])); }

// BOOST_VERSION packs three decimal fields: 123456 would read as 1.234.56.
inline std::string version() {
    return "Boost " + std::to_string(BOOST_VERSION / 100000) + "." + std::to_string(BOOST_VERSION / 100 % 1000) + "." +
           std::to_string(BOOST_VERSION % 100);
}

}  // namespace bench::boost_peer
#endif
