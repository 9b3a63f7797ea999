// Captions and paths: the text by which an element is shown and named, the
// slash path of the containers above it, and the sections of a link chain
// that carry the link's name.
#pragma once

#include <optional>

#include "terms/trail.h"

namespace eng {

// caption_for(E, C): the `name` of what E stands for: a function node is
// captioned by its host, a ghost by its base, a flow or squirt section by
// its chain's bow-tie section, a relation by the first of its name hosts
// that has a name, any other arc by itself; a node's name is its class
// refinement, an arc's its attribute.  Without a name the caption is ' ',
// except for a relation, which then has none.  Fails too for a free
// function and for a ghost whose ghost link has no start.  E bound.
bool caption_for(const Term& element, const Term& caption);
std::optional<Term> caption_of(Atom element);

// abs_path_for(E, P): '/' and a caption for each container from the
// top-level model down to E's parent, as one atom; `root` and E itself are
// never named.  The climb stops, leaving what it has, at a container whose
// caption cannot be found.  '' for a top-level model and for an arc, and
// a node placed on a line gets the line's caption alone.  E bound.
bool abs_path_for(const Term& element, const Term& path);

// find_name_host(A, NH): the sections of A's chain that carry its name and
// roles, taken in the order A, the sections after it (farthest first), the
// sections before it (first section first).  For a relation, each whose
// home contains every one of those sections; for an influence, each that
// has no successor; no other type has one.  A bound.
bool find_name_host(const Term& arc, const Term& name_host, Cont k);
bool find_name_host(const Term& arc, const Term& name_host);  // the first answer, its bindings kept

}  // namespace eng
