// Identifiers for new nodes and arcs.  An identifier is withheld from a new
// element while something in the engine could still bring an element back
// under it, or take a new element for the old one: an element of the
// store, a pending change, what an open edit journal can put back, a step
// of an undo ring, the pairs of a restore or replay under way, the model a
// window shows.  The store marks an identifier's slot as its element is
// made (or a restore reserves it), so its marks always cover what is held;
// when the unique-name counter has run past the last slot, the marks are
// renewed from what really holds an identifier and numbering starts again
// from the first slot left free.
// The store has slots 0 to 65534 in each table, so the elements held at
// once are at most 65,535 nodes and 65,535 arcs; past that an addition is
// refused whole and the user told why.
#pragma once

#include <optional>
#include <vector>

#include "terms/hooks.h"
#include "terms/trail.h"

namespace eng {

// A set of node and arc identifiers, by slot.
class HeldIdentifiers {
public:
    HeldIdentifiers();
    // Holds the identifier's slot; an atom that names no slot is passed
    // over.
    void hold(Atom id);
    // Holds every atom inside the term that names a slot: a value (a
    // submodel's references, say) may name elements anywhere in it.
    void hold_all_in(const Term& t);
    bool holds(Atom id) const;
    const std::vector<bool>& nodes() const { return nodes_; }
    const std::vector<bool>& arcs() const { return arcs_; }

private:
    std::vector<bool> nodes_, arcs_;
};

}  // namespace eng

namespace eng::hooks {

// identifier_holders (Held, Restarting): the session adds to Held every
// identifier that its undo rings (of the top-level models open now), its
// running replays, the restores under way and its windows' models name,
// leaving out the ring of Restarting (a model whose load gives it a fresh
// ring) when it is given.
// False while no session can tell: the marks then stand as they are.
extern Hook<bool(HeldIdentifiers& held, const std::optional<Atom>& restarting)> identifier_holders;

}  // namespace eng::hooks

namespace eng {

// Whether the identifier is withheld from new elements: its slot is
// marked (StructDb::node_marked), which covers every holder named above.
bool identifier_withheld(Atom id);

// Marks the identifier as held though no element of it is made: an undo
// step or log that this run took over names it, and its Undo or Redo may
// make the element under it later.
void reserve_identifier(Atom id);

// The identifiers held now: the store's elements, every pending change,
// what taking back the open edit journals could put back, and what the
// session's hook adds (with the ring of Restarting left out).  Empty
// while no session can tell.
std::optional<HeldIdentifiers> identifiers_held(const std::optional<Atom>& restarting = std::nullopt);

// Renews the store's marks from identifiers_held(); false, nothing
// changed, while no session can tell.
bool reclaim_identifiers();

// The first name the unique-name service offers for Kind (the atom node
// or arc) that names a slot of the store, that is not withheld and that
// is_free accepts.  When no offer does, the marks are renewed and the first
// free slot is taken, the counter set to it.  When no slot is left,
// nothing is handed out and identifiers_used_up(Kind) is raised.
Term fresh_store_identifier(Atom kind, FunctionRef<bool(const Term&)> is_free);

// The error above: identifiers_used_up(Kind).
bool is_identifiers_used_up(const Term& error);

// Tells the user that a change was refused for want of identifiers: the
// warning identifiers_used_up(Kind) (parent top, button ok).
void tell_identifiers_used_up(const Term& kind);

}  // namespace eng
