// Links across submodel borders: a link whose ends lie in different
// submodels is a chain of sections, one in every container it passes
// through.  The outer section at a border ends or starts at the submodel
// node, the inner one at a border node inside it, and the two are tied by
// a continuation, which is one of the submodel's link equivalences.  These
// verbs build such chains between two elements, reusing a given section of
// the same type where the new link starts or ends on one, and tidy a chain
// the user has drawn.  Every verb is one edit: a refused one changes
// nothing.  New sections and border nodes get no geometry; the caller
// routes and draws the chain.
#pragma once

#include "terms/term.h"

namespace eng {

// add_new_line_between/4 (Type, From, To, Top): the chain of Type from
// From to To.  Top is its section in the common container, the lowest
// container strictly above From that is To or holds it; from there one
// section and one border node per submodel crossed on each side.  A
// section of Type given as From (or To) in the common container is reused
// as Top, its finish (or start) moved; nodes it leaves floating go.
// Refused when no container above From holds To, when From holds To (the
// top section would run from From to itself), and when a step of the
// store or of new_line/5 is refused.
bool add_new_line_between(const Term& type, const Term& from, const Term& to, const Term& top);

// link_forwards/4 (Container, Section, Type, Rest): Section ends at the
// submodel Container; continues it down through Rest, a path below
// Container, bottom-up.  The first border reuses the border node where an
// existing continuation of Section starts; a section of Type at the bottom
// of the path is reused as the inner section.
bool link_forwards(const Term& container, const Term& section, const Term& type, const Term& rest);

// link_backwards/4 (Container, Section, Type, Rest): Section starts at the
// submodel Container; leads into it from the bottom of Rest, each border
// with a new border node.  A section of Type at the bottom of the path is
// reused, its finish moved to a new border node unless it ends at one.
bool link_backwards(const Term& container, const Term& section, const Term& type, const Term& rest);

// add_equivalence/3 (Submodel, Prev, Next): Next follows Prev, added in
// front of Submodel's link equivalences.  An old pair into the same Next
// is dropped: Next has one predecessor, and it is the new one.
bool add_equivalence(const Term& submodel, const Term& prev, const Term& next);

// link_ends/4 (Type, From, To, Acting): add_new_line_between/4, Acting the
// section of the new chain that acts on To; then the chain is tidied: the
// flow sections take the caption of the bow-tie section and lose the arcs
// into their own function nodes; a relation is numbered last in the
// references of its origin and its end, and the first relation into the
// end that may look up has its role made first; last Acting's colours
// are spread with mode dims.
bool link_ends(const Term& type, const Term& from, const Term& to, const Term& acting);

}  // namespace eng
