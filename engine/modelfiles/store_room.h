// What the store can take of a model text, worked out from the text
// before anything is stored: whether it has room (it holds at most 65,535
// nodes and 65,535 arcs, five-digit identifiers, and a merge that would
// pass either bound is refused whole, so that it cannot leave a model half
// placed), and whether the text's own identifiers are free to keep.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "terms/atom.h"

namespace eng {

struct RecordCounts {
    std::size_t nodes = 0, arcs = 0;
};

// The node and arc records of a model text: the lines that begin
// "node(" or "arc(", as the writer puts one record on a line.
RecordCounts count_records(std::string_view text);

// Whether two arc records of the text (lines that begin "arc(") name the
// same identifier: an arc record carries its own ends, so both arcs can
// be placed, the second under an identifier of its own, but only if the
// load does not keep the text's identifiers.
bool names_an_arc_twice(std::string_view text);

// The nodes placed in the store (the root's descendants) and the arcs
// that leave them.
RecordCounts store_counts();

// True when the store can take the text's records on top of what it
// holds; otherwise the warning store_full(Nodes, Arcs), with the counts
// the store would hold, and false.
bool room_for_records(const RecordCounts& text);

// Whether the text names a node or arc identifier (a word "node" or "arc"
// followed by digits) other than `except` that is held in the engine:
// keeping the text's identifiers could then give one of them to a second
// element.  An identifier whose slot is marked (identifier_withheld) is
// looked up in what holds identifiers now (identifiers_held), the ring of
// `restarting` left out: a load that starts that model's ring afresh
// drops it, and a load that fails puts back no element under its
// identifiers.  A caption that happens to read like an identifier counts
// too, which only costs the text its own numbering.
bool names_held_identifier(std::string_view text, Atom except, const std::optional<Atom>& restarting);

}  // namespace eng
