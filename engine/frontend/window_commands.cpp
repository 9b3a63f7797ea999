/*
 * Builds the commands about model windows as lists of words, the command name first, and hands
 * them to the command door. Where a box, a point or a trailing list has to be taken apart or
 * joined on, its shape is tested first, so an argument of the wrong shape sends nothing. Requests
 * that need no answer go through send_command and pass on its result; tk_add_window wants the
 * reply itself, so it calls safe_tcl_eval directly.
 */
#include "frontend/window_commands.h"

#include <vector>

#include "frontend/command_door.h"
#include "frontend/command_parts.h"
#include "frontend/front_lists.h"
#include "text/name_conversion.h"

namespace eng {
namespace {

bool send(std::initializer_list<Term> words) { return send_command(Term::list(words)); }

}  // namespace

std::optional<Term> tk_add_window(const Term& name, const Term& top_model, const Term& title, const Term& box,
                                  const Term& colours, const Term& scale, const Term& depths, const Term& flag) {
    // The box is split into four separate words, and the depths become the tail of the command
    // list, which is a list only if they are a proper one.
    const auto corners = fixed_list(box, 4);
    if (!corners || !is_proper_list(depths)) return std::nullopt;
    // The words follow the front end's order, not the parameter order: the top model comes before
    // the name, and the flag moves ahead of the depths, whose number varies and which must
    // therefore come last.
    const std::vector<Term> words{Term::atom("MainWindowDraw"),
                                  top_model,
                                  name,
                                  printed_word(title),
                                  (*corners)[0],
                                  (*corners)[1],
                                  (*corners)[2],
                                  (*corners)[3],
                                  bracketize(colours),
                                  scale,
                                  flag};
    return name_to_term(safe_tcl_eval(Term::list(words, depths)));
}

bool change_title_to(const Term& window, const Term& title, const Term& colours) {
    return send({Term::atom("ChangeParentTitle"), window, printed_word(title), bracketize(colours)});
}

bool tk_grow_canvas(const Term& window, const Term& box) {
    const auto corners = fixed_list(box, 4);
    if (!corners) return false;
    return send({Term::atom("ChangeRegion"), window, (*corners)[0], (*corners)[1], (*corners)[2], (*corners)[3]});
}

bool tk_refatten(const Term& window, const Term& scale) { return send({Term::atom("ChangeScale"), window, scale}); }

bool zoom_bits_in(const Term& window, const Term& submodel, const Term& factor, const Term& point,
                  const Term& elements) {
    const auto xy = fixed_list(point, 2);
    if (!xy || !is_proper_list(elements)) return false;
    // The elements are the tail of the command: factor 2, point [10, 20] and elements [a, b] end
    // the line with 2 10 20 a b.
    const std::vector<Term> words{Term::atom("ZoomBitsIn"), window, submodel, factor, (*xy)[0], (*xy)[1]};
    return send_command(Term::list(words, elements));
}

bool tk_display_area(const Term& area) { return send({Term::atom("DisplayArea"), area}); }

bool tk_update_ability(const Term& window, const Term& button, const Term& menu, const Term& entry, const Term& state) {
    return send({Term::atom("UpdateAbility"), window, button, menu, entry, state});
}

// The first word is a single atom that already holds the command name and two arguments, so it
// must go out as it stands, blanks and braces included.
bool tk_display_mode(const Term& mode) { return send({Term::atom("AttackGlobalVariable modes {}"), mode}); }

bool tk_display_menu(const Term& kind) { return send({Term::atom("AttackGlobalVariable adds {}"), kind}); }

bool tk_change_color(const Term& window, const Term& element, const Term& style, const Term& keep, const Term& colour) {
    return send({Term::atom("ColorSymbol"), window, element, style, keep, colour});
}

bool update_tk() { return send({Term::atom("update idletasks")}); }

}  // namespace eng
