// Paths: a component named as seen from a submodel, and the role texts
// that tell where an input's source lies.  A path is "../" once per level
// climbed from the reference submodel, then the caption and "/" of each
// submodel descended into, outermost first, then the component's own
// caption; `root` is never part of a path.
#pragma once

#include "terms/term.h"

namespace eng {

// abs_path_name/3 (Node, Reference, Path): the path of Node's host (a
// function node stands for its host) as seen from Reference, a submodel,
// a top-level model or `root`.  Fails only when Node has no host or the
// host no container.
bool abs_path_name(const Term& node, const Term& reference, const Term& path);

// rel_path_name/5 (Source, Comp, Relation, LocationKind, RoleTexts):
// role_texts(PathText, RelationSourceCaption, LocationKind,
// RelationCaption), PathText the source's path from Comp.  Across no
// relation (`none`) both captions are '/none/'; across a relation arc they
// are the caption of the component where its chain starts and its own
// caption (a blank for an unnamed one); for any other word W the relation
// caption is '/W/' and the relation source caption stays open.
bool rel_path_name(const Term& source, const Term& comp, const Term& relation, const Term& location,
                   const Term& role_texts);

// list_downs/2 (Submodels, Text): for a chain given innermost first, the
// caption and "/" of each, outermost first.  '' for [].
bool list_downs(const Term& submodels, const Term& text);

// list_ups/2 (Submodels, Text): "../" once per element.  '' for [].
bool list_ups(const Term& submodels, const Term& text);

}  // namespace eng
