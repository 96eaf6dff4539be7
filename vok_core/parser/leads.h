// Which rows of an ordered table of forms a line may reach, by its first byte.
//
// Most forms read only lines that start with a certain byte (`print`, `/bot/`, a name), and
// say so in their first test. A table lists that set of bytes beside each form; from it this
// file builds, once and at compile time, the rows each first byte can reach, still in their
// table order. A line is then tried against those rows alone: every row left out would have
// passed the line at its first test, so the first row that applies is the same one as in a walk
// of the whole table, and the rows tried and their order, and with them every diagnostic, stay
// as they were.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace vok {

// The first bytes of the lines a form can read: the bytes listed, or any byte at all.
struct Leads {
    std::string_view bytes;
    bool any = false;
};

constexpr Leads leads(std::string_view bytes) {
    return {bytes, false};
}
// A form that reads what lies anywhere in its line, or asks a library.
inline constexpr Leads ANY_LEAD{{}, true};
// The first character of a name (`[A-Za-z_]`) and of a word of letters, digits and `_`.
inline constexpr Leads NAME_LEAD = leads("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz_");
inline constexpr Leads WORD_LEAD =
    leads("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz_0123456789");

// One bit per row, the first row lowest.
using RowSet = std::uint64_t;

// The rows each first byte can reach, for a table of N rows.
template <std::size_t N>
class LeadTable {
  public:
    static_assert(N <= 64, "one bit per row");

    template <class Row>
    constexpr LeadTable(const std::array<Row, N>& rows, Leads Row::*leads) {
        for (std::size_t row = 0; row < N; ++row) {
            const RowSet bit = RowSet{1} << row;
            all_ |= bit;
            const Leads& of_row = rows[row].*leads;
            if (of_row.any) {
                for (RowSet& set : by_byte_)
                    set |= bit;
            }
            for (const char c : of_row.bytes)
                by_byte_[static_cast<unsigned char>(c)] |= bit;
        }
    }

    // The rows a line can reach; an empty line reaches all of them.
    constexpr RowSet rows_for(std::string_view line) const {
        return line.empty() ? all_ : by_byte_[static_cast<unsigned char>(line.front())];
    }

  private:
    std::array<RowSet, 256> by_byte_{};
    RowSet all_ = 0;
};

// The lowest row of a set, which the set then loses.
constexpr std::size_t take_first_row(RowSet& rows) {
    const auto row = static_cast<std::size_t>(std::countr_zero(rows));
    rows &= rows - 1;
    return row;
}

}  // namespace vok
