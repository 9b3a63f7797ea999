// What a deletion of the selection would take along.  A selection is
// always shown with it: every link that would lose an end, the links
// hanging on those, the clouds left without links and, deleting end to
// end, the other sections of a cut chain are marked at highlight level 1,
// the selection itself at level 0.  Edit > Delete deletes exactly the
// marked (doomed) elements.  Selecting and deselecting run deletion walks:
// a walk leaves a reference state (`from`: the element goes to level 1) or
// returns to it (`to`), changes each element at most once, and goes on only
// from an element it has just changed, so it ends.
#pragma once

#include <optional>
#include <vector>

#include "terms/trail.h"

namespace eng {

// The front end's preference deleteEndToEnd: 1 takes a cut chain along
// section to section; any other value, 0 or stray, judges each section by
// its own ends, so that marking and deleting always agree.
enum class DeletionMode { sections, end_to_end };
DeletionMode deletion_mode(const Term& preference);

enum class WalkDirection { from, to };
// The reference state: `base` (not doomed) or `seln` (level 0).
enum class Reference { base, seln };
std::optional<WalkDirection> walk_direction(const Term& atom);
std::optional<Reference> reference_state(const Term& atom);

// highlight_deletes/2 (Object, Mode): lights Object's halo where nothing is
// lit yet, marks Object and what its deletion takes along at level 1, then
// selects Object (level 0) and each link reached whose visible ends are
// both selected.
void highlight_deletes(const Term& object, DeletionMode mode);

// normalize_deletes/2 (Object, Mode): takes Object's halo back, deselects
// Object and takes back what nothing doomed still needs; Object is lit at
// level 2 when a doomed element lights it, and a cloud or border node keeps
// level 1 while all its links stay doomed.
void normalize_deletes(const Term& object, DeletionMode mode);

// A doomed Object's marking brought up to the model as it stands: Undo,
// Redo and a replayed step leave the selection as it was, so a link one
// of them joined to Object since it was marked is marked now, with what
// it takes along.  An Object not doomed, or marked afresh, is left as it
// is.
void renew_deletes(const Term& object, DeletionMode mode);

// recursive_highlight/4 (Element, Direction, Reference, Mode): the deletion
// walk from Element.  As a goal it fails once complete: run it for its
// effects.
void recursive_highlight(const Term& element, WalkDirection dir, Reference ref, DeletionMode mode);

// change_delete_status/3 (Element, Direction, Reference): from the
// reference state only `from` (level 1), away from it only `to` (back to
// the reference state); fails, changing nothing, otherwise.
bool change_delete_status(const Term& element, WalkDirection dir, Reference ref);

// match_delete_status/3 (Ends, Direction, Reference): the first counted end
// away from the reference state passes `from` and refuses `to`; with none
// the test passes.  Under `base` clouds and border nodes do not count.
bool match_delete_status(const std::vector<Term>& ends, WalkDirection dir, Reference ref);

// The chain steps, each section handed out just after its status changed;
// the caller's answer says whether it is satisfied.
using SectionCont = FunctionRef<bool(const Term& section)>;
// adjust_link_backwards/4 (Section, Direction, Reached, Reference): the
// section before, nearest first, as long as each changes; going `from`
// only a section none of whose continuations is left at the reference
// state.
bool adjust_link_backwards(const Term& section, WalkDirection dir, Reference ref, SectionCont k);
// adjust_link_forwards/4 (Section, Direction, Reached, Reference): each
// continuation, depth first, that changes; going `to` only one with a chain
// end whose host passes the ends test.
bool adjust_link_forwards(const Term& section, WalkDirection dir, Reference ref, SectionCont k);

// bring_dependents_into_line/2 (Ends, Reference): under `base`, the rule of
// keep_only_if_links_stay/2 for each end drawn by itself.
void bring_dependents_into_line(const std::vector<Term>& ends, Reference ref);

// keep_only_if_links_stay/2 (Element, Reference): for a cloud or border
// node, the reference state when one of its links is at it, else level 1.
// Fails for any other element, and when it is to stay but has no level.
bool keep_only_if_links_stay(const Term& element, Reference ref);

// at_def_con/2 (Element, Reference): `base`: not doomed; `seln`: level 0.
bool at_def_con(const Term& element, Reference ref);
// to_def_con/2 (Element, Reference): `base`: normalize/1 (fails without a
// level); `seln`: highlight at level 0.
bool to_def_con(const Term& element, Reference ref);

// depends_on_links/1 (Element): a cloud or a border node.
bool depends_on_links(const Term& element);

// get_visible/2 (Element, Visible): the element's host when it is drawn by
// itself, else each drawing container of the host.  No answer for a free
// function node.
bool get_visible(const Term& element, const Term& visible, Cont k);
std::vector<Term> visible_elements(const Term& element);

// local_ends/3 (Link, Start, FinishHost): the link's start node as stored
// and the host of its finish node, one answer per host; fails for anything
// that is not a link.
bool local_ends(const Term& link, const Term& start, const Term& finish_host, Cont k);
bool local_ends(const Term& link, const Term& start, const Term& finish_host);  // the first answer, its bindings kept

// doomed/1 (Element): highlighted at level 0 or 1; with Element unbound,
// each such element in the order its level was last set.
bool doomed(const Term& element, Cont k);
bool doomed(const Term& element);  // the first answer, its bindings kept

}  // namespace eng
