// The table page of the equation dialog as it opens: the items of the
// holder's stored table (its file, data and indices) and the text of its
// current data, from the holder's table_data, a list of Key=Value entries
// of which the first file, data, indices, current, units and bounds
// entries are read.  The file /graph/ marks a graph table.
#pragma once

#include "terms/term.h"

namespace eng {

struct TablePage {
    // For fill_table/3: bracketized as they stand.
    Term items;
    // The text as one value: a front-end list whose elements are each one
    // word, or {} for no table.  fill_table/3 makes it one word.
    Term text;
};

// The page of Holder, whose member labels are read as seen from Host.
//   - No table_data, or one without any of the six keys: items '' and
//     text {}.
//   - A graph: items /graph/, the data's elements, the bounds as one item
//     (the table reply stores 1), the indices' elements; text the current
//     data's elements.
//   - Any other table: items the file, the data as one item (as the page
//     gave it, often an atom), the indices' elements; text the current
//     data written back by reverse_engineer/4, with one member list per
//     bound (none when the bounds are no list, as for an empty data text)
//     and one for the units (insert_mem_list/3 of each with Host), a
//     member label given as its name in double quotes.
//   Data or indices that are no list, where their elements are spliced,
//   stand as one item.
TablePage table_page(const Term& holder, const Term& host);

// The text of the current data of a table as the page shows it.
Term table_text(const Term& current, const Term& member_lists);

}  // namespace eng
