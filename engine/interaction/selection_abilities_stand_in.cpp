/*
 * Gathers the lit elements inside the model at levels 0 and 1, derives three flags from the two
 * lists and sends them as menu entries through the update_ability hook. Both lists are gathered
 * whole, and level 0 takes precedence when the set for Properties... is chosen.
 */
#include "interaction/selection_abilities_stand_in.h"

#include <vector>

#include "diagram/window_titles.h"
#include "model/class_catalogue.h"
#include "model/drawing_containment.h"
#include "session/highlight.h"
#include "terms/order.h"

namespace eng {

namespace {

// The components inside Model, Model excluded, lit at the level, in the
// order the highlights were set.
std::vector<Term> lit_inside(const Term& model, int64_t level) {
    std::vector<Term> out;
    const Term object = Term::var();
    get_highlit_obj(Term::integer(level), object, [&] {
        // Returning false asks for the next answer, so the whole level is walked.
        const Term o = object.deref();
        if (!identical(o, model) && contains(model, o)) out.push_back(o);
        return false;
    });
    return out;
}

void send(const Term& model, const char* menu, const char* label, bool on) {
    hooks::update_ability(model, Term::atom("none"), Term::atom(menu), Term::atom(label), Term::integer(on ? 1 : 0));
}

}  // namespace

void set_selection_abilities(const Term& model) {
    const std::vector<Term> selected = lit_inside(model, 0), highlit = lit_inside(model, 1);
    const bool any_selected = !selected.empty(), any_lit = any_selected || !highlit.empty();
    // One element at level 0 and three at level 1 choose just the one, so Properties... can be on
    // although four are lit.
    const std::vector<Term> chosen = any_selected ? selected : !highlit.empty() ? highlit : std::vector<Term>{model};
    const bool one_with_properties = chosen.size() == 1 && !is_of_sort(chosen[0], Term::atom("no_properties"));
    send(model, "file", "{Save selection as...}", any_selected);
    send(model, "edit", "Cut", any_selected);
    send(model, "edit", "Copy", any_selected);
    send(model, "edit", "Delete", any_lit);
    send(model, "edit", "{Reroute links}", any_lit);
    send(model, "edit", "{Align to grid}", any_lit);
    send(model, "edit", "Properties...", one_with_properties);
}

}  // namespace eng
