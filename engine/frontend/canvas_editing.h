// Editing what is on the canvas windows: caption editing, moving, marking
// and deleting drawn items, and asking which items lie under a point or in
// a region.  Each relation sends one command; a front-end error raises.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "terms/term.h"

namespace eng {

// EnableEdits <win>, DisableEdits <win>, SelectText <win> <element>,
// GoEdit <win> <element>.
bool enable_text_editing_in(const Term& window);
bool disable_text_editing_in(const Term& window);
bool select_text(const Term& window, const Term& element);
bool force_edit(const Term& window, const Term& element);

// get_text/3: GetText <win> <element>; the reply as an atom, always (a
// reply of digits stays an atom).
Term get_text(const Term& window, const Term& element);

// current_edit/2: GetEdit <win>; empty when the reply is exactly "0", else
// the reply name-converted.
std::optional<Term> current_edit(const Term& window);

// change_text_to/3: ChangeObjectTitle <win> <element> <caption>, the
// caption one word with its text as value ({} when empty).
bool change_text_to(const Term& window, const Term& element, const Term& caption);

// MoveText <win> <element> {<dx> <dy>} and MoveObj likewise; false, with
// nothing sent, when Offset is not a list of two.
bool shift_text(const Term& window, const Term& element, const Term& offset);
bool shift_obj(const Term& window, const Term& element, const Term& offset);

// <win> addtag /moving/ withtag <element>, and <win> dtag /moving/.
bool mark_obj(const Term& window, const Term& element);
bool unmark_objs(const Term& window);

// zap_route/3: MoveLine <win> <link> {<coords>}, the route from its start
// end; false when the route is malformed.
bool zap_route(const Term& window, const Term& link, const Term& route);

// zap_bowtie/3: MoveBowtie <win> <element> {<offset>}.
bool zap_bowtie(const Term& window, const Term& element, const Term& offset);

// kill_featured/2: <win> delete <element>.  clear_display/1: ClearWindow <win>.
bool kill_featured(const Term& window, const Term& element);
bool clear_display(const Term& window);

// get_component_from_gui/4: FindObj <win> <x> <y>; empty on an empty reply,
// else the reply name-converted.
std::optional<Term> get_component_from_gui(const Term& window, const Term& x, const Term& y);

// tk_get_group_from_gui/3: FindAllObjs <win> <x1> <y1> <x2> <y2>; the
// reply's list elements as texts, as the front end splits them.  Empty when
// Box is not a list of four or the front end's split fails.
std::optional<std::vector<std::string>> tk_get_group_from_gui(const Term& window, const Term& box);

}  // namespace eng
