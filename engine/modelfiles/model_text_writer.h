// The model text writer: the contents of one node, whole or as far as they
// go with the selection, written as model text.  The layout:
//
//   source(program='RYN',version=V,date=D).     V: front-end version + 4
//                                                (blank line)
//   roots([...]).                                the saved parts of the node
//                                                (blank line)
//   properties([...]).                           settings of the saved node
//                                                (blank line)
//   node(...).  links(...).  references(...).   depth first, see save_nodes
//                                                (blank line)
//   arc(...).                                    the arcs ending at each
//                                                written node, in node order
//
// Every list in a record is a sorted set (standard order, no repeats).
// Writing reads the model only; the one change it can make is an entry
// that find_reference appends to a references list, which the caller's
// roll-back takes away again.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "terms/term.h"
#include "text/file_streams.h"

namespace eng {

// ryn_save/5 (File, Top, Date, Selection, Flag): writes the contents of
// Top as model text to File (windowized, opened through open_native); a
// selection save (Selection `yes`) writes what goes with the selection, a
// whole save (`no`) everything.  A selection that lies inside one
// unselected part of Top is saved from that part, repeatedly.  Flag is not
// used.  Succeeds once the file is complete and in place.
//
// Fails when Top is not an atom, Selection is neither yes nor no, a root
// lies outside the model tree, the file cannot be opened (open_native asks
// bad_access) or raises while opening, no front-end version is known, or a
// written node has no class or a written arc no type.  A version text that
// does not evaluate as a number raises the arithmetic error; a write error
// passes on.  Whatever the way out, a save that does not succeed leaves an
// existing file as it was and makes no file.
bool ryn_save(const Term& file, const Term& top, const Term& date, const Term& selection, const Term& flag);

// What a write of model text came to: the file written; not opened (the
// file could not be opened, which open_native has told, unless the
// native-name request itself failed); or the model holds what model text
// cannot say (a node without class, an arc without type, a root outside
// the model tree), or no front-end version is known.
enum class ModelTextWrite { written, not_opened, unwritable };

// ryn_save/5 with what it came to; raises as ryn_save does.
ModelTextWrite write_model_text(const Term& file, const Term& top, const Term& date, const Term& selection);

// The file version: the version_is/1 text read as a number, plus 4.  Empty
// when no version_is fact exists; raises when the text is no number.
std::optional<Term> model_text_version();

// The properties/1 list of the saved node: all its class refinements as
// Key-Value when it is a top-level model saved whole and has any; else
// enum_types-Types with every enumeration type it sees; else [].
Term saved_properties(const Term& top, const Term& selection);

// save_nodes/4 (Queue, Stream, Selection, ArcBuffer): the node pass.  After
// a node come its saved parts, then the rest of the queue, and only after
// all of those the nodes placed on the node's incoming arcs.  Node, links
// and references records go to stream, arc records to arc_buffer.  Fails
// when a written node has no class or a written arc no type.
bool save_nodes(const Term& queue, OutputStream& stream, const Term& selection, OutputStream& arc_buffer);

// save_node/4 (Node, Stream, Selection, Triples): writes the node record;
// Triples are the node's incoming arcs that go, as (Arc-From)-Node, sorted.
// A selection save leaves the class refinement `complete` out.  Fails when
// the node has no class.
bool save_node(const Term& node, OutputStream& stream, const Term& selection, std::vector<Term>& triples);

// save_arcs/2 (Triples, ArcBuffer): one arc record per triple, in order.
// Fails at the first arc without a type.
bool save_arcs(std::span<const Term> triples, OutputStream& arc_buffer);

// arcmem/2 (Triples, Node): the nodes placed on the arcs of the triples,
// as a sorted set.
std::vector<Term> arcmem(std::span<const Term> triples);

// save_links/3 (Node, Stream, Selection): links(Node, Pairs) with the
// node's link equivalences whose two arcs go; nothing when none does.
void save_links(const Term& node, OutputStream& stream, const Term& selection);

// save_refs/3 (Node, Stream, Selection): references(Node, Entries) when the
// node has the model refinement references, each entry passed through
// check_ref_entry with its position from 0.
void save_refs(const Term& node, OutputStream& stream, const Term& selection);

// check_ref_entry/5 (Node, Entry, Selection, Position, Written): local(A)
// stays when A is still Node's reference at Position (find_reference) and
// goes with the selection, else becomes `obsolete`; other entries stay.
Term check_ref_entry(const Term& node, const Term& entry, const Term& selection, const Term& position);

}  // namespace eng
