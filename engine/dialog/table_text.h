// Stored table values written back as the data text of the equation
// dialog's table page, as a command term: each level one braced word list
// of alternating index labels and entries, a deeper level a braced word
// inside it.
#pragma once

#include <cstdint>

#include "terms/term.h"

namespace eng {

// reverse_engineer/4 (Data, LabelLists, Position, Text): LabelLists holds
// one label list per dimension, outermost first, then one for the values;
// Position is the index number of Data's first entry (1 from outside).  A
// value of 0 (an entry not given) and [] stand as they are.  Data deeper
// than its label lists is written with plain numbers.
Term reverse_engineer(const Term& data, const Term& label_lists, int64_t position);

// make_e_t/3: a number as the dialog shows it: itself for the label list
// [], else {"Label"}, Label the element at that place of the list counted
// from 0 (an enumeration's name at 0, its members after it).  A number
// the list has no label for is shown as itself.
Term make_e_t(const Term& number, const Term& labels);

}  // namespace eng
