// The links attached to one component and the links that cross the border
// of a set of elements, for moving, highlighting, deleting and wrapping.
// Nothing here changes the model.
#pragma once

#include "terms/trail.h"

namespace eng {

// find_all_links/2 (Component, Link): the links that start at Component,
// then those ending at it; for a component with an implicit function node
// F then those starting at F and those ending at F, leaving out every link
// between Component and F.
bool find_all_links(const Term& component, const Term& link, Cont k);

// in_one_of/2 (Element, Set): Element is a member of the list Set or lies
// inside a member at any depth.
bool in_one_of(const Term& element, const Term& set);

// spans_border/2 (Set, Link): one end of Link is in one of Set, the other
// is not.  Links are found member by member, from each member and what it
// holds, those leaving an element before those ending at it.
bool spans_border(const Term& set, const Term& link, Cont k);

// link_section/2 (Set, Link): Link is a member of Set and neither of its
// ends is.
bool link_section(const Term& set, const Term& link, Cont k);

// one_end_in/2 (Set, Link): the links of spans_border/2, then those of
// link_section/2, each once.
bool one_end_in(const Term& set, const Term& link, Cont k);

}  // namespace eng
