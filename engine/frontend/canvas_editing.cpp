/*
 * Sends the commands that edit, move, mark, delete and look up items already drawn on a canvas
 * window. Requests that need an answer go through ask, which returns the reply text; the others go
 * through send, which gives only success or failure. Offsets, routes and boxes that are unpacked
 * here are checked before sending. No state is kept on this side, so each call depends only on its
 * arguments and on what the front end holds.
 */
#include "frontend/canvas_editing.h"

#include "frontend/canvas_drawing.h"
#include "frontend/command_door.h"
#include "frontend/command_parts.h"
#include "frontend/front_lists.h"
#include "text/name_conversion.h"

namespace eng {
namespace {

std::string ask(std::initializer_list<Term> words) { return safe_tcl_eval(Term::list(words)); }

bool send(std::initializer_list<Term> words) { return send_command(Term::list(words)); }

// Shared by shift_text and shift_obj. The two offsets are rebuilt into a list and braced, so
// [5,-3] travels as one word rather than two.
bool shift(const char* command, const Term& window, const Term& element, const Term& offset) {
    const auto d = fixed_list(offset, 2);
    if (!d) return false;
    return send({Term::atom(command), window, element, braced(Term::list({(*d)[0], (*d)[1]}))});
}

}  // namespace

bool enable_text_editing_in(const Term& window) { return send({Term::atom("EnableEdits"), window}); }

bool disable_text_editing_in(const Term& window) { return send({Term::atom("DisableEdits"), window}); }

bool select_text(const Term& window, const Term& element) { return send({Term::atom("SelectText"), window, element}); }

bool force_edit(const Term& window, const Term& element) { return send({Term::atom("GoEdit"), window, element}); }

Term get_text(const Term& window, const Term& element) {
    return Term::atom_from_internal(ask({Term::atom("GetText"), window, element}));
}

// Only the exact text "0" means no edit; any other reply, an empty one included, goes on to
// conversion.
std::optional<Term> current_edit(const Term& window) {
    const std::string reply = ask({Term::atom("GetEdit"), window});
    if (reply == "0") return std::nullopt;
    return name_to_term(reply);
}

bool change_text_to(const Term& window, const Term& element, const Term& caption) {
    const Term caption_w = caption_word(caption);
    return send({Term::atom("ChangeObjectTitle"), window, element, caption_w});
}

bool shift_text(const Term& window, const Term& element, const Term& offset) {
    return shift("MoveText", window, element, offset);
}

bool shift_obj(const Term& window, const Term& element, const Term& offset) {
    return shift("MoveObj", window, element, offset);
}

// The command starts with the window's own path, so it is Tk's canvas widget command. The tag
// stays on the item until unmark_objs.
bool mark_obj(const Term& window, const Term& element) {
    return send({window, Term::atom("addtag /moving/ withtag"), element});
}

// Given a single tag, Tk's dtag takes it off each item that carries it, so no list of marked items
// is needed.
bool unmark_objs(const Term& window) { return send({window, Term::atom("dtag /moving/")}); }

bool zap_route(const Term& window, const Term& link, const Term& route) {
    const auto flat = unscramble_coords(route, Term(atoms::nil));
    if (!flat) return false;
    return send({Term::atom("MoveLine"), window, link, braced(*flat)});
}

// Unlike shift, the offset is braced as it comes, with no check here that it is a list of two.
bool zap_bowtie(const Term& window, const Term& element, const Term& offset) {
    return send({Term::atom("MoveBowtie"), window, element, braced(offset)});
}

bool kill_featured(const Term& window, const Term& element) { return send({window, Term::atom("delete"), element}); }

bool clear_display(const Term& window) { return send({Term::atom("ClearWindow"), window}); }

// Here the empty reply means nothing was found; a reply of "0" is converted like any other, unlike
// in current_edit.
std::optional<Term> get_component_from_gui(const Term& window, const Term& x, const Term& y) {
    const std::string reply = ask({Term::atom("FindObj"), window, x, y});
    if (reply.empty()) return std::nullopt;
    return name_to_term(reply);
}

std::optional<std::vector<std::string>> tk_get_group_from_gui(const Term& window, const Term& box) {
    const auto corners = fixed_list(box, 4);
    if (!corners) return std::nullopt;
    const std::string reply =
        ask({Term::atom("FindAllObjs"), window, (*corners)[0], (*corners)[1], (*corners)[2], (*corners)[3]});
    // The names stay plain texts, without the conversion to terms that get_component_from_gui
    // makes.
    return chop_list(reply);
}

}  // namespace eng
