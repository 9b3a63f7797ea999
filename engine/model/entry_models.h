// The top-level model a change-log entry belongs to: the one whose element
// the fact changes.  The element of subsystem/2 is the part (the model
// itself for a part of `root`), of connection/3 the arc, which lies where
// its to-node lies, of continues/2 the later arc, of every other model
// relation its first argument.  The model is read off the store as it
// stands: a node climbs its containers, a node on a line goes on with the
// line, a line with its to-node.  An element that a logged change took out
// of the tree keeps the model it left, for the entries of its removal that
// follow; an element not yet placed has no model, for the change log to
// look again later.  The store keeps the container and the ends of the
// element an identifier named before: an element whose record was made
// afresh and not placed since is not yet placed.
#pragma once

#include <cstdint>
#include <unordered_map>

#include "terms/term.h"

namespace eng {

// A top-level model as the index of its atom; no model is 0, the index of
// the empty atom, which names no node.
using Owner = uint32_t;
inline constexpr Owner no_model = 0;

class EntryModels {
public:
    // The model of the entry of a fact that is added or, with `removed`,
    // removed.  Only a removal falls back on the model an element left: a
    // fresh element's entries wait for its placement, so that an
    // identifier used before in another model cannot mislead them.
    Owner of_fact(const Term& fact, bool removed) const;

    // A logged placement (subsystem/2, connection/3): an element taken out
    // of its container or off its ends keeps the model it leaves; one
    // placed again forgets it, and so does one made afresh (is_node/1 or
    // is_arc/1 added): until it is placed it has no model, nor the one its
    // identifier's former element left.  Other facts are passed over.
    void placement(const Term& fact, bool removed);

private:
    Owner of_element(Atom element, bool removed) const;

    std::unordered_map<uint32_t, Owner> last_model_;  // by the element's atom index
};

}  // namespace eng
