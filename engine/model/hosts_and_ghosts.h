// Hosts, implicit function nodes and ghosts: which component carries an
// element's equation, which hidden function node holds it, whether a
// component is drawn by itself, and which element a ghost or a section of a
// flow chain stands for.  Everything here reads the model through the model
// vocabulary and changes nothing; a relation without an answer fails.
//
// A component of sort has_function keeps its equation on its implicit
// function node: for a node host, a function node with an influence that
// runs straight into the host; for a line host, a function node placed on
// the line (the valve drawn as its bow tie).  A ghost is a component of
// sort can_be_ghost that an influence reaches directly from a node that is
// not a function node; the influence chain's start node is the ghost's
// base.
#pragma once

#include <optional>

#include "terms/trail.h"

namespace eng {

// get_host(E, H): H is E itself unless E is a function node (so also when
// E is no node, such as st(Node)); a function node gives each host it is
// the implicit function node of, and a free function none.  E bound.
bool get_host(const Term& element, const Term& host, Cont k);
bool get_host(const Term& element, const Term& host);  // the first answer, its bindings kept

// implicit_function(Host, Fn): with Host or Fn (or both) bound, each pair
// of a host and its implicit function node: first the influences from Fn
// straight into Host (a host of sort has_function), in the order of
// is_connector, then Fn placed on Host (a host of sort line).  With
// neither bound there is no answer.
bool implicit_function(const Term& host, const Term& fn, Cont k);
bool implicit_function(const Term& host, const Term& fn);

// appears(E): E is drawn by itself: it has a bounding_box, curve or centre
// and is neither a border node, nor an implicit function node, nor the
// influence from an implicit function node to its host.  Once per key
// held, in that order.
bool appears(const Term& element, Cont k);
bool appears(const Term& element);

// border_node(N): N has class border.
bool border_node(const Term& node, Cont k);
bool border_node(const Term& node);

// made_ghost_by(G, A): G has sort can_be_ghost and A is each influence
// that runs straight into G from a node that is not a function node, in
// the order of is_connector.  G bound.
bool made_ghost_by(const Term& ghost, const Term& arc, Cont k);

// is_ghost(E): made_ghost_by(E, _), once per such influence.
bool is_ghost(const Term& element, Cont k);
bool is_ghost(const Term& element);

// influence_makes_ghost(E): E has sort can_be_ghost and appears.
bool influence_makes_ghost(const Term& element);

// ghost_link(A, From, To): A is an influence whose chain starts at From
// and, from A on, ends at To (connects/3, in its order), where the start
// and every end of the whole chain, a branching one too, can end a ghost
// link.  One answer per section and end; A, From or To bound.
bool ghost_link(const Term& arc, const Term& from, const Term& to, Cont k);
bool ghost_link(const Term& arc, const Term& from, const Term& to);

// find_base(E, B): the one element E stands for: for a section of a line
// of sort has_bowtie its chain's bow-tie section; for a ghost the start
// node of the first influence that makes it one (none when that chain has
// no start); for anything else E.  E bound.
bool find_base(const Term& element, const Term& base);
std::optional<Atom> base_of(Atom element);

// bowtie_section(S, B): among the sections of S's chain (those before S
// from the first on, S, then those after S farthest first) the first whose
// implicit function node has a `value` or an arc ending at it; failing
// that, the chain's first section.  S bound.
bool bowtie_section(const Term& section, const Term& bowtie);
std::optional<Atom> bowtie_section_of(Atom section);

// find_ghosts(E, G): the elements that stand for E elsewhere.  A flow
// section: when its implicit function node has a `value`, the sections
// after it then those before it; else, when it is the first section, the
// sections after it; else none.  Anything else: the end node of each ghost
// link whose chain starts at E, once per chain end, in the order of
// connects/3.  E bound.
bool find_ghosts(const Term& element, const Term& ghost, Cont k);

}  // namespace eng
