// Drawing containment: where each element lies when a model is drawn, and
// the paths between containers and what they hold.  A container is `root`
// or a node that is not a line.  The home of a line is the container in
// whose drawing it is shown: the container of its to-node, or, when that
// node is placed on another line, that line's home.  The drawing contents
// of a container are its direct parts, then, line by line for each line
// drawn in it, the nodes placed on the line followed by the line; a line
// itself has no contents.  A path runs upward from an inner element to
// the element just below an outer container: [] from an element to
// itself.  Every query reads through the model vocabulary and fails rather
// than raise an error; a containment or line cycle, which only data made
// without the vocabulary can hold, ends a walk instead of repeating it.
#pragma once

#include <optional>
#include <vector>

#include "terms/trail.h"

namespace eng {

// draws_inside(L, C): with L bound its home (at most one); with L unbound
// and C a bound container that is not a line, every line drawn in C: for
// each direct part of C in has_part order, chain_from_node of it.
bool draws_inside(const Term& line, const Term& container, Cont k);
bool draws_inside(const Term& line, const Term& container);  // the first answer, its bindings kept

// home_to_node(L, C): the home of the bound line L.  A line whose chain of
// homes comes back to itself has none.
bool home_to_node(const Term& line, const Term& container);
std::optional<Atom> home_of(Atom line);

// chain_from_node(N, L): each arc that ends at N (is_connector order),
// each followed by chain_from_node of every node placed on it.  N bound.
bool chain_from_node(const Term& node, const Term& line, Cont k);

// find_all_comps(C, E): C bound, E unbound: the drawing contents of C.  E
// bound: its containers: the parent of a node whose parent is not a line,
// the home of a line, the home of the line a node is placed on (`root`
// for a top-level model).  Both bound: a test.  Neither bound: each
// placed node with a container that is not a line.
bool find_all_comps(const Term& container, const Term& element, Cont k);
bool find_all_comps(const Term& container, const Term& element);
std::vector<Atom> drawing_contents(Atom container);
// The elements of the list that drawing_contents(container) holds, in its
// order, without listing the whole container: a press orders its
// selection so.
std::vector<Atom> in_drawing_order(Atom container, const std::vector<Atom>& elements);
// The same as terms, taken once: callers that send commands while they go
// through them keep their list whatever the commands change.  None for a
// container that is no identifier.
std::vector<Term> drawing_contents_of(const Term& container);
std::vector<Atom> containers_of(Atom element);

// contains(C, E, Path): E lies in C, Path the elements from E up to the
// one just below C.  C bound, E unbound: C itself ([]), then its contents
// depth-first, each before what it holds.  E bound, C unbound: E itself,
// then its container, that one's container and so on, `root` last.  Both
// bound: a test.  Neither bound: only C = E with [].
bool contains(const Term& container, const Term& element, const Term& path, Cont k);
bool contains(const Term& container, const Term& element, const Term& path);
// contains(C, E): the same without the path.
bool contains(const Term& container, const Term& element, Cont k);
bool contains(const Term& container, const Term& element);
// The element, then everything that contains it, in contains/3's order.
std::vector<Atom> enclosing(Atom element);
// The top-level model an element lies in: the first of the element and
// the containers above it that is a part of `root`.  Empty for `root`
// itself and for an element cut off from it.
std::optional<Atom> toplevel_model(Atom element);

// get_chain(Node, Start, Common, Path, Climbed): Common is the nearest of
// Start and the containers above it that contains Node, Path is Node's
// path up to it, Climbed lists Start and the containers above it that
// were passed, from Start upward.  Node and Start bound; fails when no
// container of Start contains Node.
bool get_chain(const Term& node, const Term& start, const Term& common, const Term& path, const Term& climbed, Cont k);
bool get_chain(const Term& node, const Term& start, const Term& common, const Term& path, const Term& climbed);

}  // namespace eng
