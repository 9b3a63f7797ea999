// The record handlers of model text.  Each takes a record's fields, the
// target node the text is read into and the id mapping in force; it either
// places the record, extending the mapping, and succeeds, or fails and
// leaves its record for a later retry.  What a failing handler changed in
// the store stays there; the pairs it added to the mapping are taken back
// by its caller (IdMapping::truncate), so only handlers that succeed
// extend the mapping.  Every change goes through the logged model
// vocabulary.
#pragma once

#include <optional>

#include "modelfiles/id_mapping.h"

namespace eng {

// gen_equiv_nodes/3: creates the store node for the file's node `old` and
// places it directly inside `parent`: under `old` itself unless a node of
// that identifier has a container or the identifier is withheld
// (identifier_withheld), else under a fresh identifier.  Gives the new
// node; empty when the store refuses it.
std::optional<Atom> gen_equiv_nodes(const Term& old, const Term& parent);

// add_children/4: places the nodes listed in `children` directly inside
// `parent` (a node, or an arc for nodes on its line).  Copy mode keeps each
// identifier; merge mode maps each through gen_equiv_nodes and puts the
// pairs in front of the mapping as one block, the first child's pair first.
bool add_children(IdMapping& mode, const Term& parent, const Term& children);

// roots/4, properties/4, node/8 and node/9 (node/9 is node/8 without its
// fifth field, which the older record carries and nobody reads).
bool roots(const Term& ids, const Term& target, IdMapping& mode);
bool properties(const Term& pairs, const Term& target, IdMapping& mode);
bool node(const Term& id, const Term& cls, const Term& children, const Term& refinements, const Term& graphics,
          const Term& target, IdMapping& mode);

// merge_enum_types/2: merges Name-Members pairs into the enumeration types
// of target.  A name already visible from target (on it or on a node that
// contains it) keeps its members; different members are reported with the
// warning lose_enum_type.  The new names go in front of target's list, in
// the order of `types`.
void merge_enum_types(const Term& types, const Term& target);

// arc/9, links/5, references/5 and ghosts/5.
bool arc(const Term& id, const Term& from, const Term& to, const Term& type, const Term& attributes,
         const Term& graphics, const Term& target, IdMapping& mode);
bool links(const Term& submodel, const Term& pairs, const Term& target, IdMapping& mode);
bool references(const Term& element, const Term& entries, const Term& target, IdMapping& mode);
bool ghosts(const Term& node, const Term& ghost_list, const Term& target, IdMapping& mode);

// update_locals/3: every local(Arc) entry with its arc mapped, the other
// entries as they are, in order; empty when a local arc is not mapped.
std::optional<Term> update_locals(const Term& entries, const IdMapping& mode);

// The arcs a links/2 record found missing when it last failed, as
// missing/1 facts in the fact store.
void clear_missing_arcs();
std::optional<Term> first_missing_arc();

}  // namespace eng
