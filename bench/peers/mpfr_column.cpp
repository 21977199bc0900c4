// MPFR at 40 bits, rounding to nearest: the software peer with the real's precision.
// Every operation writes into one result record; the latency mode waits on its leading
// limb.
#include <mpfr.h>

#include "measure.h"
#include "operands.h"

namespace peers {

namespace {

// With limbs of 64 bits, 40 bits take a single limb, which is why reading limb 0 in result() is
// enough to see the whole significand.
constexpr mpfr_prec_t mpfr_bits = 40;

// Holds the bare struct because mpfr_t is an array type, which std::array cannot copy or assign as
// an element. Each entry owns limb memory from mpfr_init2, so a table has to be built in place: a
// copy would share the limbs and clear them twice.
struct mpfr_table {
    table<__mpfr_struct> values;
    explicit mpfr_table(const table<console::Real6>& reals) {
        for (std::size_t i = 0; i < table_size; ++i) {
            // Must come before the set, which needs allocated limbs and rounds to the precision
            // given here.
            mpfr_init2(&values[i], mpfr_bits);
            mpfr_set_d(&values[i], as_double(reals[i]), MPFR_RNDN);  // exact
        }
    }
    ~mpfr_table() {
        for (auto& v : values) mpfr_clear(&v);
    }
    mpfr_srcptr operator[](std::size_t i) const { return &values[i]; }
};

// Initialised once and overwritten by each operation, so the timed loops do no allocation for
// results.
struct mpfr_result {
    mpfr_t value;
    mpfr_result() { mpfr_init2(value, mpfr_bits); }
    ~mpfr_result() { mpfr_clear(value); }
};

struct mpfr_tables {
    mpfr_table left, right, roots, angles, rounded;
    mpfr_result out;
    explicit mpfr_tables(const operand_set& o)
        : left(o.left), right(o.right), roots(o.roots), angles(o.angles), rounded(o.rounded) {}
    // The result's leading limb, what the latency mode waits on.
    std::uint64_t result() const { return out.value->_mpfr_d[0]; }
};

}  // namespace

void register_mpfr() {
    static const operand_set& o = operands();
    // Not const, unlike the other columns' tables, since the operations write into m.out.
    static mpfr_tables m(o);
    const std::string c = mpfr_column;
    add_both(c, "add", [](std::size_t i) { mpfr_add(m.out.value, m.left[i], m.right[wrap(i + 7)], MPFR_RNDN); return m.result(); });
    add_both(c, "sub", [](std::size_t i) { mpfr_sub(m.out.value, m.left[i], m.right[wrap(i + 7)], MPFR_RNDN); return m.result(); });
    add_both(c, "mul", [](std::size_t i) { mpfr_mul(m.out.value, m.left[i], m.right[wrap(i + 7)], MPFR_RNDN); return m.result(); });
    add_both(c, "div", [](std::size_t i) { mpfr_div(m.out.value, m.left[i], m.right[wrap(i + 7)], MPFR_RNDN); return m.result(); });
    add_both(c, "sqrt", [](std::size_t i) { mpfr_sqrt(m.out.value, m.roots[i], MPFR_RNDN); return m.result(); });
    add_both(c, "sin", [](std::size_t i) { mpfr_sin(m.out.value, m.angles[i], MPFR_RNDN); return m.result(); });
    add_both(c, "cos", [](std::size_t i) { mpfr_cos(m.out.value, m.angles[i], MPFR_RNDN); return m.result(); });
    add_throughput(c, "from_integer", [](std::size_t i) { mpfr_set_si(m.out.value, o.integers[i], MPFR_RNDN); return m.result(); });
    // Converts straight to a long and leaves m.out alone. MPFR_RNDN takes halves to the even
    // neighbour, where the double column's std::lround takes them away from zero.
    add_throughput(c, "round", [](std::size_t i) { return mpfr_get_si(m.rounded[i], MPFR_RNDN); });
}

// Both strings come from the libraries in use at run time, not from the headers compiled against.
std::string mpfr_peer_version() { return std::string("MPFR ") + mpfr_get_version() + " on GMP " + gmp_version; }

}  // namespace peers
