// Fresh routes for link sections: every unbroken run of listed sections
// along a link chain is laid out again as if just drawn, from where the
// chain comes in to where it goes on.  The routes themselves are drawn by
// the pointer interaction's link drawing, reached through the hooks below.
#pragma once

#include "terms/hooks.h"
#include "terms/term.h"

namespace eng {

// reroute_sections/1 (Sections): the runs of relations first, then of
// flows, squirts and influences, each type's runs in the order of their
// heads in the list.  Each run loses its legacy `course`, the pending
// lines are dropped, its line is drawn from where it starts to where it
// finishes (draw_line_to/3) and the run takes that line as its route
// (reuse_route/2).  A run for which no line can be drawn keeps its route.
// An element that is not a section of the four link types is passed over.
// Fails only for a list that is not proper.
bool reroute_sections(const Term& sections);

// full_section/4 (Sections, Type, Run, Rest): the first element of Sections
// of Type that follows no other element of Sections, with its followers;
// Rest is Sections less the run, in order.  Fails when there is none.
bool full_section(const Term& sections, const Term& type, const Term& run, const Term& rest);

// continuation/4 (Others, Section, Followers, Rest): removes `course` from
// Section, then collects the sections of Others that carry it on, one
// after another, in chain order; Rest is Others less those.
bool continuation(const Term& others, const Term& section, const Term& followers, const Term& rest);

// Start-up: model editing reaches reroute_sections/1 through its hook.
void provide_section_routes();

namespace hooks {
// draw_line_to/3 (Start, Type, Finish): records and draws the pending line
// of a link of Type from Start to Finish across the levels between;
// fails when it draws nothing.
extern Hook<bool(const Term& start, const Term& type, const Term& finish)> draw_line_to;
// reuse_route/2 (Type, Section): Section and the sections before it take
// the pending lines of their models as their routes.
extern Hook<bool(const Term& type, const Term& section)> reuse_route;
}  // namespace hooks

}  // namespace eng
