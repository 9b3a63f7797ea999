// The colour keys the windows were told, and the one rule that keeps them
// true: whenever a goal changes an element's highlight record or whether
// it draws complete, every window that draws the element is told its
// flash colour (get_flash/2) before the goal answers.
//
// The drawing notes the key each element was last drawn or recoloured
// with; whatever changes a highlight record or a completeness mark notes
// the element as possibly miscoloured (asking for no memory); and as each
// goal ends, every element so noted whose key is no longer its flash
// colour is recoloured in every window.  So no caller has to remember to
// recolour what it lights, darkens or makes (in)complete, and an element
// whose colour did not change is not sent again.
#pragma once

#include "terms/atom.h"
#include "terms/term.h"

namespace eng {

// The element was drawn in a window with `key`; a key that differs from
// the one its other windows were given leaves them to be told afresh.
void drawn_with_key(const Term& element, const Term& key);

// Every window was told `key` for the element (ColorSymbol).
void recoloured_with_key(const Term& element, const Term& key);

// Every window was just told the element's flash colour (highlight/2,
// normalize/1, update_color/1): it need not be checked as the goal ends.
void colour_settled(const Term& element) noexcept;

// The element's items were taken off every window.
void no_longer_drawn(const Term& element) noexcept;

// The element's flash colour may change (its highlight record or its
// completeness mark is about to change).  An element drawn nowhere is
// passed over.  Asks for no memory: where noting would need some, every
// window is owed its redraw instead.
void colour_may_change(const Term& element) noexcept;

// Whether each element drawn in the top-level model draws complete may
// have changed in ways no mark tells (a step's changes enacted).
void colours_may_change_within(Atom toplevel) noexcept;

// Every element noted whose windows were told another key than its flash
// colour is recoloured in every window; the notes are then settled.
// While the display is suspended the notes wait.  Where memory runs short
// every window is owed its redraw.  Never raises.
void bring_colours_up_to_date() noexcept;

// Forgets every key noted (the windows are gone with the session).
void forget_drawn_colours() noexcept;

}  // namespace eng
