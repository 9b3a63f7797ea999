// The rules the model text reader holds the elements of a file to, read
// off the store as it stands: an element that breaks one is an element a
// file written now would lose, or could not be read back as, when opened.
#pragma once

#include <optional>
#include <vector>

#include "terms/term.h"

namespace eng {

// The first rule the element breaks, as a term naming it and the element;
// empty when it keeps every rule or is not in the store.
//   - an arc has exactly one connection (arc_connections(A, N)), both its
//     ends are nodes that exist (arc_end_gone(A, End)) and lie in one end
//     container (arc_across_containers(A)), and the arcs it continues into
//     exist (continuation_gone(A, Next));
//   - a node lies in exactly one container (node_containers(N, K)), which
//     is the root, a node or an arc that exists (container_gone(N, C));
//     a border node has a section at it (border_without_sections(N));
//     a function node not drawn by itself has a host
//     (function_without_host(N));
//   - an element holds one value under each key of its properties
//     (two_values(E, Key)).
std::optional<Term> element_fault(Atom element);

// The facts of the model store that match the pattern, each copied out.
std::vector<Term> model_answers(const Term& pattern);

// Whether the store holds the node or arc.
bool element_exists(Atom element);

}  // namespace eng
