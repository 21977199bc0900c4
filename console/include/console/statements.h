// A program's statements, each one call: the item writes, the one end and the check of a
// write statement; the reads, the end of the line and the check of a read statement; the
// pause. The check reports a failure at the statement's own line.
//
//   write_line(output_stream, "введите 2 числа a,b"_cp866);
//   write(output_stream, "a="_cp866);
//   read_line(input_stream, a);
//   write_line(output_stream, "d="_cp866, d);
//   write_line(output_stream, "g="_cp866, real_field{g, 17, -1});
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
// negative, the exponent form (write_real).
struct real_field {
    Real6 value;
    std::int16_t width;
    std::int16_t decimals;
};

// The stream of a statement and the statement's place in the program, taken where the
// call stands.
struct statement_stream {
    text_stream& stream;
    call_site where;
    statement_stream(text_stream& s, call_site w = call_site::current()) : stream(s), where(w) {}
};

namespace detail {

// An item of a write statement: a text, a character, an integer (widened with its sign)
// or a real field.
template <class Item>
void write_item(text_stream& stream, const Item& item) {
    if constexpr (std::is_same_v<Item, text>) {
        write_text(stream, item);
    } else if constexpr (std::is_same_v<Item, char>) {
        write_char(stream, static_cast<std::uint8_t>(item));
    } else if constexpr (std::is_same_v<Item, real_field>) {
        write_real(stream, item.value, item.width, item.decimals);
    } else {
        static_assert(std::is_integral_v<Item> && std::is_signed_v<Item> && sizeof(Item) <= 4,
                      "an item is a text, a char, a signed integer of at most 32 bits or a real_field");
        write_integer(stream, item);
    }
}

// A variable of a read statement: a 16-bit integer keeps the low 16 bits of the integer
// read; a real takes the real read.
template <class Variable>
void read_item(text_stream& stream, Variable& variable) {
    if constexpr (std::is_same_v<Variable, Real6>) {
        variable = read_real(stream);
    } else {
        static_assert(std::is_same_v<Variable, std::int16_t>, "a variable is a std::int16_t or a Real6");
        variable = low16(read_integer(stream));
    }
}

}  // namespace detail

// A write statement that ends without a line end: a prompt.
template <class... Items>
void write(statement_stream out, const Items&... items) {
    (detail::write_item(out.stream, items), ...);
    end_write(out.stream);
    check_io(out.where);
}

// A write statement that ends with the line end.
template <class... Items>
void write_line(statement_stream out, const Items&... items) {
    (detail::write_item(out.stream, items), ...);
    end_write_line(out.stream);
    check_io(out.where);
}

// A read statement: the variables in order, then the rest of the line is discarded.
template <class... Variables>
void read_line(statement_stream in, Variables&... variables) {
    (detail::read_item(in.stream, variables), ...);
    end_read_line(in.stream);
    check_io(in.where);
}

// The pause: waits for the next line and discards it.
inline void pause(statement_stream in) {
    end_read_line(in.stream);
    check_io(in.where);
}

}  // namespace console
