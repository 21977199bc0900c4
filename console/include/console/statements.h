// A program's statements, each one call: the item writes, the one end and the check of a
// write statement; the reads, the end of the line and the check of a read statement; the
// pause. The check reports a failure at the statement's own line.
//
//   write_line(output_stream, "введите 2 числа a,b"_cp866);
//   write(output_stream, "a="_cp866);
//   read_line(input_stream, a);
//   write_line(output_stream, "d="_cp866, d);
//   write_line(output_stream, "g="_cp866, g);                        // the 17-character form
//   write_line(output_stream, "g="_cp866, real_field{g, 12, 2});     // any other field
//   pause(input_stream);
#pragma once

#include <cstdint>
#include <type_traits>

#include "console/call_site.h"
#include "console/cp866.h"
#include "console/int16.h"
#include "console/program.h"
#include "console/real6.h"
#include "console/text_stream.h"

namespace console {

// A real as an item: right-aligned in `width`, with `decimals` decimals or, when
// negative, the exponent form (write_real). By default the 17-character exponent form
// that a bare Real6 item is written in.
struct real_field {
    Real6 value;
    std::int16_t width = 17;
    std::int16_t decimals = -1;
};

// The stream of a statement and the statement's place in the program, taken where the
// call stands.
struct statement_stream {
    text_stream& stream;
    call_site where;
    statement_stream(text_stream& s, call_site w = call_site::current()) : stream(s), where(w) {}
};

namespace statements_internal {

template <class Item>
inline constexpr bool is_integer_item =
    std::is_integral_v<Item> && std::is_signed_v<Item> && !std::is_same_v<Item, char> && sizeof(Item) <= 4;

// What a write statement takes: a text (a _cp866 literal), a char, a signed integer of
// at most 32 bits (widened with its sign), a Real6 or a real_field.
template <class Item>
inline constexpr bool is_write_item = std::is_same_v<Item, text> || std::is_same_v<Item, char> ||
                                      is_integer_item<Item> || std::is_same_v<Item, Real6> ||
                                      std::is_same_v<Item, real_field>;

// What a read statement fills: a std::int16_t, which keeps the low 16 bits of the integer
// read, or a Real6.
template <class Variable>
inline constexpr bool is_read_variable = std::is_same_v<Variable, std::int16_t> || std::is_same_v<Variable, Real6>;

template <class Item>
void write_item(text_stream& stream, const Item& item) {
    if constexpr (std::is_same_v<Item, char>) {
        write_char(stream, static_cast<std::uint8_t>(item));
    } else if constexpr (is_integer_item<Item>) {
        write_integer(stream, item);
    } else if constexpr (std::is_same_v<Item, Real6>) {
        write_item(stream, real_field{item});
    } else if constexpr (std::is_same_v<Item, real_field>) {
        write_real(stream, item.value, item.width, item.decimals);
    } else {
        write_text(stream, item);
    }
}

template <class Variable>
void read_item(text_stream& stream, Variable& variable) {
    if constexpr (std::is_same_v<Variable, Real6>) {
        variable = read_real(stream);
    } else {
        variable = low16(read_integer(stream));
    }
}

// The one error a statement with an item of another type gives; the statement's body is
// then left out, so that no further error follows from it.
template <class... Items>
constexpr bool write_items_fit() {
    static_assert((is_write_item<Items> && ...),
                  "an item of write or write_line is a text (\"...\"_cp866), a char, a signed integer of at "
                  "most 32 bits, a Real6 or a real_field");
    return (is_write_item<Items> && ...);
}

template <class... Variables>
constexpr bool read_variables_fit() {
    static_assert((is_read_variable<Variables> && ...), "a variable of read_line is a std::int16_t or a Real6");
    return (is_read_variable<Variables> && ...);
}

}  // namespace statements_internal

// A write statement that ends without a line end: a prompt.
template <class... Items>
void write(statement_stream out, const Items&... items) {
    if constexpr (statements_internal::write_items_fit<Items...>()) {
        (statements_internal::write_item(out.stream, items), ...);
        end_write(out.stream);
        check_io(out.where);
    }
}

// A write statement that ends with the line end.
template <class... Items>
void write_line(statement_stream out, const Items&... items) {
    if constexpr (statements_internal::write_items_fit<Items...>()) {
        (statements_internal::write_item(out.stream, items), ...);
        end_write_line(out.stream);
        check_io(out.where);
    }
}

// A read statement: the variables in order, then the rest of the line is discarded.
template <class... Variables>
void read_line(statement_stream in, Variables&... variables) {
    if constexpr (statements_internal::read_variables_fit<Variables...>()) {
        (statements_internal::read_item(in.stream, variables), ...);
        end_read_line(in.stream);
        check_io(in.where);
    }
}

// The pause: waits for the next line and discards it.
inline void pause(statement_stream in) {
    end_read_line(in.stream);
    check_io(in.where);
}

}  // namespace console
