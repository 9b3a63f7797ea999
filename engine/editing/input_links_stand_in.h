// Stand-in for the input links of model editing that the model compiler
// reads.  It follows the contract of get_all_links/4 with the least the
// compiler needs: influences drawn within the hierarchy, read plainly; the
// editing subsystem's own version, with its relation, neighbour and
// aggregate readings and its role switches, replaces it.
#pragma once

#include "terms/trail.h"

namespace eng {

// get_all_links/4 (Node, Kind, ids(Source, Relation), InputLink): in turn,
// each influence section that ends at the implicit function node of
// Node's host base or of one of its ghosts, whose chain starts at a
// component that suits Kind (continuous and identified: not of sort
// discrete; discrete: of sort discrete), as
// input_link(id(Arc, none, in_hierarchy), role_texts(Caption, '/none/',
// in_hierarchy, '/none/'), Name, SourceType, UseType) with Relation none.
// Name and UseType come from the arc's role entry use(none, in_hierarchy,
// Name, UseType) when it has one (Kind identified needs one); otherwise
// Name stays open and UseType is SourceType, the source's units.  Fails
// when there is none.
bool get_all_links(const Term& node, const Term& kind, const Term& ids, const Term& input_link, Cont k);

}  // namespace eng
