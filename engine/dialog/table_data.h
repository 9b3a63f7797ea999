// Table data typed on the table page of the equation dialog, and the
// table_data record the equation holder keeps it in.
//
// A data text is one constant, or a front-end list of an even number of
// items alternating an index item and a data text, each data text again a
// constant or such a list (in braces inside the list).  It parses into the
// values (a constant, or nested lists with one entry per index number from
// 1, entries not given 0), their value type combined by promotion, the kind
// of each level's indices (a(Enum) for members of Enum, int otherwise) and
// each level's size (its largest index number).
//
// The parser reports what it refuses by raising a text as a code list:
//   "Table contained the data item D, which is not a recognizable constant."
//     D the innermost text that is neither a constant nor a list of pairs
//     (an odd count, or an index number that is no whole number from 1);
//   "Table contained the index item I, which is not a recognizable constant."
//   "Data units mismatch."  (values of unrelated value types)
//   "Index units mismatch." (indices of different kinds or data of
//                            different depths at one level)
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "terms/term.h"

namespace eng {

// get_table_part/6 (Node, Text, Slot, Units, Bounds, Dims): Text into Slot,
// the value or the open list being filled; enumeration names are read as
// seen from Node.  A constant is written as in an equation (a member or a
// truth value in double quotes); otherwise Text is split by the front end
// and read as pairs.  Raises the texts above; a front end's error passes
// on.
void get_table_part(const Term& node, std::string_view text, const Term& slot, const Term& units,
                    const Term& bounds, const Term& dims);

// feed_items/6 (Node, Items, Slot, Units, Bounds, Dims): the pairs of one
// level, last to first, all sharing Bounds.  An index item is a bare
// constant (a member without quotes).  Fails for an odd count and for an
// index that is no whole number from 1.
bool feed_items(const Term& node, std::span<const std::string> items, const Term& slot, const Term& units,
                const Term& bounds, const Term& dims);

// max_all/3: two size lists combined place by place, the larger size
// kept; the longer list's extra places as they are.  Empty for sizes that
// are neither equal nor both numbers, and for what is no proper list.
std::optional<Term> max_all(const Term& dims1, const Term& dims2);

// zero_empties/2: each level of Values closed to its size in Dims, and
// every value not given made 0.  False when a level holds more entries
// than its size.
bool zero_empties(const Term& values, const Term& dims);

// get_table_data/7: a whole data text parsed and closed.  On success Error
// is empty; Units and Bounds stay unbound for an empty text, whose value
// is 0.  What the parse raised is Error, and the other parts are then to
// be ignored.
struct TableData {
    Term current, units, bounds, dims;
    std::optional<Term> error;
};
TableData get_table_data(const Term& node, std::string_view text);

// The table_data record: seven Key=Value pairs in this order, which its
// readers rely on, since some take the fields by position.
Term table_data_record(const Term& file, const Term& data, const Term& indices, const Term& current,
                       const Term& units, const Term& bounds, const Term& dims);

}  // namespace eng
