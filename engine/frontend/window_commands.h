// Model windows: opening one, its title, scroll region and scale, the
// menu states and modes, recolouring, and letting the front end catch up.
// Each relation sends one command; a front-end error raises.
#pragma once

#include <optional>

#include "terms/term.h"

namespace eng {

// tk_add_window/9: MainWindowDraw <top model> <name> {<title>} <x1> <y1>
// <x2> <y2> <colours> <scale> <flag> <depths...>; gives the reply, the new
// window's name, name-converted.  Empty, with nothing sent, when Box is not
// a list of four or Depths not a proper list.
std::optional<Term> tk_add_window(const Term& name, const Term& top_model, const Term& title, const Term& box,
                                  const Term& colours, const Term& scale, const Term& depths, const Term& flag);

// change_title_to/3: ChangeParentTitle <win> {<title>} <colours>.
bool change_title_to(const Term& window, const Term& title, const Term& colours);

// tk_grow_canvas/2: ChangeRegion <win> <x1> <y1> <x2> <y2>.
bool tk_grow_canvas(const Term& window, const Term& box);

// tk_refatten/2: ChangeScale <win> <scale>.
bool tk_refatten(const Term& window, const Term& scale);

// zoom_bits_in/5: ZoomBitsIn <win> <submodel> <factor> <x> <y> <elements...>.
bool zoom_bits_in(const Term& window, const Term& submodel, const Term& factor, const Term& point,
                  const Term& elements);

// tk_display_area/1: DisplayArea <area>.
bool tk_display_area(const Term& area);

// tk_update_ability/5: UpdateAbility <win> <button> <menu> <entry> <state>;
// entry words that hold blanks carry their own braces.
bool tk_update_ability(const Term& window, const Term& button, const Term& menu, const Term& entry, const Term& state);

// AttackGlobalVariable modes {} <mode>, and adds {} <kind>.
bool tk_display_mode(const Term& mode);
bool tk_display_menu(const Term& kind);

// tk_change_color/5: ColorSymbol <win> <element> <style> <keep> <colour>.
bool tk_change_color(const Term& window, const Term& element, const Term& style, const Term& keep, const Term& colour);

// update_tk/0: "update idletasks".
bool update_tk();

}  // namespace eng
