// Atom-level reading of the model graph for the model-graph queries: one
// element's class, type, container, ends, arcs and chain sections, each
// handed back as a snapshot, so that a caller may run any goal (a
// front-end command among them) while it walks the result.  What the node
// and arc store holds is read from it directly (these reads are the
// busiest of a build); the rest goes through the model vocabulary.
#pragma once

#include <optional>
#include <vector>

#include "terms/term.h"

namespace eng::graph {

std::optional<Atom> class_of(Atom node);
std::optional<Atom> type_of(Atom arc);
bool has_class(Atom node, Atom cls);
bool has_type(Atom arc, Atom type);

// The container of a placed node (`root`, a node or an arc).
std::optional<Atom> container(Atom node);
// The parts of a container, newest first.
std::vector<Atom> parts(Atom container);

struct Ends {
    Atom from, to;
};
std::optional<Ends> ends(Atom arc);
std::vector<Atom> arcs_into(Atom node);  // newest first
std::vector<Atom> arcs_from(Atom node);  // newest first

std::optional<Atom> predecessor(Atom arc);
bool has_successor(Atom arc);
// The sections before an arc, first section first; after it, farthest
// first (the orders of sequence/2).
std::vector<Atom> earlier_sections(Atom arc);
std::vector<Atom> later_sections(Atom arc);
// The arc without a predecessor on the way back from arc.
Atom first_section(Atom arc);
// The node where arc's chain starts (initiates/2).
std::optional<Atom> chain_start(Atom arc);

// Whether the element has a graphical attribute under the key.
bool has_graphic(Atom element, Atom key);

// The first stored value of a class refinement, an arc attribute or a
// model refinement.
std::optional<Term> class_refinement(Atom node, Atom key);
std::optional<Term> arc_attribute(Atom arc, Atom key);
std::optional<Term> model_refinement(Atom node, Atom key);

}  // namespace eng::graph
