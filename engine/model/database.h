// Model facts and their routing.  Every open model is held as eleven
// relations about nodes and arcs:
//   is_node(N), subsystem(P, C), node_class(N, C), is_arc(A),
//   connection(To, From, A), arc_type(A, T), continues(Prev, Next) and
//   graphical_info(E, K, V) for the keys curve, bounding_box,
//   internal_extent, caption_offset, centre, along and hide_contents live
//   in the node and arc store; node_refinement/3, node_attribute/3,
//   arc_info/3 and graphical_info/3 with a legacy key (bowtie, course) live
//   in the fact store.
// my_assert, my_retract and query_model route each fact to where it lives;
// they do not touch the change log (change_log.h logs).
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "terms/trail.h"

namespace eng {

// Adds a fact.  Fails, storing nothing, when an identifier names no slot
// of the right table, a class or type is not an atom, or a store-held
// graphical value has not the key's form ([X1, Y1, X2, Y2] for
// bounding_box and internal_extent, [X, Y] for centre, caption_offset and
// curve, one integer for along; integers of 32 bits, the group's
// designated integer not the unset marker).  hide_contents with a value
// that is not 1 succeeds and stores nothing; an unbound value counts as 1
// and stays unbound.  A class, type or geometry value replaces the one
// held; centre and along replace each other.
bool my_assert(const Term& fact);

// my_assert of a subsystem fact whose part goes below the parent's
// `newer` newest parts, as a part taken out from there is put back.
// Empty, and nothing changed, while a walk of the store runs.
std::optional<bool> assert_part_below(const Term& fact, std::size_t newer);

// Removes a matching fact, binding the fact's unbound arguments to what
// was removed; each further answer removes the next match.  Removals of
// is_node, is_arc and subsystem succeed without a match (their
// identifiers must be bound and valid); the others fail when nothing
// matches.
bool my_retract(const Term& fact, Cont k);
bool my_retract(const Term& fact);  // the first removal, its bindings kept

// Answers a model fact, binding its unbound arguments, one answer per call
// of k in the order the store gives them (lists newest first, the fact
// store oldest first).  is_node and is_arc are never answered.
bool query_model(const Term& fact, Cont k);
bool query_model(const Term& fact);  // the first answer, its bindings kept

// The ancestor (an atom), then every node below it: children newest first,
// each followed by what lies below it, then the nodes placed on the arcs
// that end at the ancestor.
bool descendent(const Term& ancestor, const Term& node, Cont k);

// The answers query_model gives for the store-held facts of one bound
// element, read without building a term: the class of a node (node_class),
// the type of an arc (arc_type), the container of a node and the parts of
// a container (subsystem, parts newest first), the ends of an arc and the
// arcs ending at or leaving a node (connection, newest first), the arc an
// arc follows and the arcs following it (continues, newest first).
namespace structure {
std::optional<Atom> node_class(Atom node);
std::optional<Atom> arc_type(Atom arc);
std::optional<Atom> container(Atom node);
std::vector<Atom> parts(Atom container);
struct Ends {
    Atom from, to;
};
std::optional<Ends> ends(Atom arc);
std::vector<Atom> arcs_into(Atom node);
std::vector<Atom> arcs_from(Atom node);
std::optional<Atom> predecessor(Atom arc);
std::vector<Atom> successors(Atom arc);
// A number that grows with each placement of a node in a container (and
// each linking of an arc): the later of two parts of a container has the
// larger, so that parts (newest first) lists them by this number, largest
// first.  0 for an element not placed (linked) since its record was made.
uint64_t placement_order(Atom element);
}  // namespace structure

// A count that changes with every write to the node and arc store: what a
// reader works out from the structure alone (parts, classes, arcs) stays
// true while the count is the same.
uint64_t structure_version();

// The nodes and arcs named by the writes to the node and arc store since
// the last take (an element may come more than once); `overflowed` when
// too many were written, or the store was emptied, to say which: then the
// reader starts afresh.  The store keeps one such list, for one reader.
struct WrittenElements {
    std::vector<Atom> elements;
    bool overflowed = false;
};
WrittenElements take_written_elements();

// True for the legacy graphical keys bowtie and course.
bool legacy_graphic(const Term& key);

// Start-up: empties the node and arc store with root atom `root` and
// records node_id_for_root_is(48) at the front of the fact store.
void empty_tree(const Term& library);

// Removes every fact-store fact of the model relations.  The node and arc
// store and the change log are not touched.
void clear_database();
// Removes every fact of each Name/Arity of the list from the fact store.
void clear_model(const Term& indicators);

// The facts that my_assert(fact) would replace without removing them
// first: the class, the type or the geometry value held under the same
// place (centre and along share one), and for an is_node or is_arc fact
// naming a record that exists, the record itself with its class or type
// and geometry.  Facts that a query answers now and would not answer
// after the addition.
std::vector<Term> replaced_facts(const Term& fact);
// The place of a fact that holds one value at a time, which my_assert(fact)
// fills in place of the value there: a node's class, an arc's type, an
// element's geometry value under one key (centre and along share one), as
// a term naming the element and the place.  Empty for any other fact.
std::optional<Term> keyed_place(const Term& fact);

// The same routing as my_retract; k also hears whether the removal took
// something out of the model (always so, but for an is_node, is_arc or
// subsystem fact that was not there).  `before` runs for each removal
// just before the store lets it go, the fact bound to what goes: what
// must be made together with the removal is made ready there, while an
// error (memory running out) still leaves the store as it was.  It may
// also run where no removal follows (a fact that is not there), so what
// it makes ready must do no harm unused.
bool retract_routed(const Term& fact, FunctionRef<void()> before, FunctionRef<bool(bool changed)> k);

}  // namespace eng
