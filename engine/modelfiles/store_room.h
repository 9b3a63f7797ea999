// Whether the store has room for a model text: it holds at most 65,535
// nodes and 65,535 arcs (five-digit identifiers), and a merge that would
// pass either bound is refused before anything is stored, so that it
// cannot leave a model half placed.
#pragma once

#include <cstddef>
#include <string_view>

namespace eng {

struct RecordCounts {
    std::size_t nodes = 0, arcs = 0;
};

// The node and arc records of a model text: the lines that begin
// "node(" or "arc(", as the writer puts one record on a line.
RecordCounts count_records(std::string_view text);

// The nodes placed in the store (the root's descendants) and the arcs
// that leave them.
RecordCounts store_counts();

// True when the store can take the text's records on top of what it
// holds; otherwise the warning store_full(Nodes, Arcs), with the counts
// the store would hold, and false.
bool room_for_records(const RecordCounts& text);

}  // namespace eng
