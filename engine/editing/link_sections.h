// Link sections: a link between components in different submodels is a
// chain of sections that meet at submodel borders.  At a border the outer
// section is attached to the submodel node itself and the inner section to
// a border node inside it.  These relations walk such chains a section at
// a time: where a section meets a border, which sections continue it,
// which section acts on a target, and from which influence sections a new
// link may branch.  Only remove_equivs/1 changes the model.
#pragma once

#include <optional>

#include "terms/trail.h"

namespace eng {

// continues_in/2 (Section, Where): Section ends at the border of the
// submodel Where: at a node not drawn by itself and not a function (a
// border node), Where being its container; or at a submodel node, Where
// being that node.  One answer at most.
bool continues_in(const Term& section, const Term& where);
std::optional<Atom> border_at_finish(Atom section);

// continues_from/2 (Section, Where): the same for Section's start node,
// where any node not drawn by itself counts, an implicit function node too.
bool continues_from(const Term& section, const Term& where);
std::optional<Atom> border_at_start(Atom section);

// next_section_of/2 (Section, Next): each Next of a link equivalence
// Section-Next, first those of Section's finish node, then those of the
// container Section is drawn in.
bool next_section_of(const Term& section, const Term& next, Cont k);

// get_action_point/3 (Section, Target, Acting): the first section from
// Section onwards, depth first along the continuations, that ends at
// Target, continues in it, is continued by it or is it.
bool get_action_point(const Term& section, const Term& target, const Term& acting, Cont k);

// get_possible_start/2 (Source, Section): Section is an influence section
// of a chain whose origin is Source, or, Source being a section, one that
// comes after it in its chain.
bool get_possible_start(const Term& source, const Term& section, Cont k);

// remove_equivs/1 (Prev-Next): removes every continuation matching the
// pair, each through the logged remove_connection/1, then fails.  One side
// may be open; with both open nothing is removed, since that would strip
// every continuation of every model.
bool remove_equivs(const Term& pair);

}  // namespace eng
