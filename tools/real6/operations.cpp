/*
 * Maps an operation's name to the function that reads its operands, computes and writes the
 * answer. run_line looks the name up through a slot table built at compile time, checks the
 * operand count and only then calls the function. The functions therefore index their operands
 * without checking how many there are. Whichever way a line goes, its result or the reason for
 * refusing it ends up in the same answer.
 */
#include "operations.h"

#include <cstring>

#include "console/real_functions.h"
#include "operands.h"
#include "text_operations.h"

namespace real6_tool {

namespace {

using console::Real6;

// Overloaded on the result type, so that the templates below serve operations giving a real and
// those giving an integer alike.
void put_result(console::real_result result, answer& out) {
    if (result.error != console::error_code::none) {
        out.put_error(console::error_number(result.error));
    } else {
        out.put_real(result.value);
    }
}

void put_result(console::real_integer_result result, answer& out) {
    if (result.error != console::error_code::none) {
        out.put_error(console::error_number(result.error));
    } else {
        out.put_integer(result.value);
    }
}

// The operations answer as the checked forms would: through the results those are built on.
template <auto operation>
void binary(std::span<const std::string_view> operands, answer& out) {
    // The && stops at the first bad operand: its reader has already written the answer, and a
    // second message would be appended to it.
    Real6 x, y;
    if (read_real(operands[0], x, out) && read_real(operands[1], y, out)) put_result(operation(x, y), out);
}

template <auto operation>
void unary(std::span<const std::string_view> operands, answer& out) {
    Real6 x;
    if (read_real(operands[0], x, out)) put_result(operation(x), out);
}

// Those that cannot fail.
template <Real6 (*operation)(Real6)>
void unary_total(std::span<const std::string_view> operands, answer& out) {
    Real6 x;
    if (read_real(operands[0], x, out)) out.put_real(operation(x));
}

// Gives the two-operand multiplication the one-operand shape that unary needs, keeping its error
// result.
console::real_result square(Real6 x) { return console::real_mul_core(x, x); }

void compare(std::span<const std::string_view> operands, answer& out) {
    Real6 x, y;
    if (!read_real(operands[0], x, out) || !read_real(operands[1], y, out)) return;
    const console::real_order order = console::real_compare(x, y);
    out.put(order == console::real_order::less ? "-1" : order == console::real_order::equal ? "0" : "1");
}

void from_int(std::span<const std::string_view> operands, answer& out) {
    std::int32_t n;
    if (read_int32(operands[0], n, out)) out.put_real(console::real_from_integer(n));
}

// The order of the entries does not matter to the lookup. A new entry needs the exact operand
// count its function indexes, and a name whose slot is still free.
constexpr operation table[] = {
    {"add", 2, binary<console::real_add_core>},
    {"sub", 2, binary<console::real_sub_core>},
    {"mul", 2, binary<console::real_mul_core>},
    {"div", 2, binary<console::real_div_core>},
    {"sqr", 1, unary<square>},
    {"int", 1, unary_total<console::real_int>},
    {"frac", 1, unary_total<console::real_frac>},
    {"sqrt", 1, unary<console::real_sqrt_core>},
    {"sin", 1, unary_total<console::real_sin>},
    {"cos", 1, unary_total<console::real_cos>},
    {"cmp", 2, compare},
    {"trunc", 1, unary<console::real_trunc_core>},
    {"round", 1, unary<console::real_round_core>},
    {"from_int", 1, from_int},
    {"to_text", 3, to_text},
    {"from_text", 1, from_text},
};

// Finding an operation by its name: a hash of its length and its first and last bytes
// picks the one entry it can be. The build checks that no two names share a slot.
constexpr std::size_t slot_count = 32;

// The name must not be empty, since its first and last bytes are read. For "add": 97 * 12 + 100 *
// 7 + 3 = 1867, and 1867 % 32 gives slot 11.
constexpr std::size_t slot_of(std::string_view name) {
    const auto first = static_cast<unsigned char>(name.front()), last = static_cast<unsigned char>(name.back());
    return (first * 12u + last * 7u + name.size()) % slot_count;
}

struct slot_table {
    const operation* entries[slot_count]{};
    bool collision = false;
};

constexpr slot_table slots = [] {
    slot_table built;
    for (const operation& op : table) {
        const operation*& entry = built.entries[slot_of(op.name)];
        // Tested before the entry is overwritten, so a clash is remembered even though the later
        // name takes the slot.
        built.collision = built.collision || entry != nullptr;
        entry = &op;
    }
    return built;
}();
static_assert(!slots.collision, "two operation names share a slot: choose other multipliers in slot_of");

// The names are short: compared by lengths the compiler knows, with no call.
bool same_bytes(const char* a, const char* b, std::size_t length) {
    switch (length) {
        case 3: return std::memcmp(a, b, 3) == 0;
        case 4: return std::memcmp(a, b, 4) == 0;
        case 5: return std::memcmp(a, b, 5) == 0;
        case 7: return std::memcmp(a, b, 7) == 0;
        case 8: return std::memcmp(a, b, 8) == 0;
        case 9: return std::memcmp(a, b, 9) == 0;
        default: return std::memcmp(a, b, length) == 0;
    }
}

}  // namespace

std::span<const operation> operations() { return table; }

const operation* find_operation(std::string_view name) {
    if (name.empty()) return nullptr;
    const operation* op = slots.entries[slot_of(name)];
    // An unknown name can land on an occupied slot: "and" hashes to 11 just as "add" does, so
    // length and bytes must both match.
    return op != nullptr && op->name.size() == name.size() && same_bytes(op->name.data(), name.data(), name.size())
               ? op
               : nullptr;
}

// Needs at least one token. `count` is the number of tokens on the line and may exceed the size of
// `tokens`, which holds only those that were kept.
void run_line(std::span<const std::string_view> tokens, std::size_t count, answer& out) {
    const operation* op = find_operation(tokens[0]);
    if (op == nullptr) {
        out.put_bad("unknown operation ", tokens[0], "");
    } else if (count > tokens.size()) {
        out.put_bad("too many operands");
    } else if (count - 1 != op->operand_count) {
        // "add" with one operand gives "bad input: 'add' takes 2 operands, not 1".
        out.put_bad("", op->name, " takes ");
        out.put_integer(static_cast<std::int32_t>(op->operand_count));
        out.put(op->operand_count == 1 ? " operand, not " : " operands, not ");
        out.put_integer(static_cast<std::int32_t>(count - 1));
    } else {
        op->run(tokens.subspan(1, op->operand_count), out);
    }
}

}  // namespace real6_tool
