#include "menus/select_all.h"

#include <optional>
#include <vector>

#include "compiler/build_services.h"
#include "diagram/highlights.h"
#include "interaction/canvas_press.h"
#include "interaction/selection_abilities.h"
#include "interaction/selection_colours.h"
#include "model/class_catalogue.h"
#include "model/containment.h"
#include "model/drawing_containment.h"
#include "model/hosts_and_ghosts.h"
#include "terms/order.h"

namespace eng {

namespace {

// The elements inside Model, in contains/2 order, Model itself left out.
// Selecting changes highlight records only, so the walk can be taken
// first.
std::vector<Term> elements_inside(const Term& model) {
    std::vector<Term> elements;
    const Term element = Term::var();
    contains(model, element, [&] {
        if (!identical(element, model)) elements.push_back(element.deref());
        return false;
    });
    return elements;
}

bool is_visible_box(const Term& element) {
    return is_of_sort(element, Term::atom("box")) && appears(element);
}

bool is_selected(const Term& element) {
    const std::optional<Term> level = recorded_level(element);
    return level && level->deref().is_int() && level->deref().as_int() == 0;
}

// Selects (`seln`) the visible boxes not selected yet, or deselects
// (`base`) the selected ones, each judged when the walk reaches it.
void colour_boxes(const Term& model, bool select) {
    const Term mode = Term::atom(select ? "seln" : "base");
    for (const Term& element : elements_inside(model))
        if (is_visible_box(element) && is_selected(element) != select) do_colours(element, mode);
}

}  // namespace

void select_all_in(const Term& model, const Term& how) {
    const Term& h = how.deref();
    if (h.is_atom(Atom("seln"))) {
        colour_boxes(model, true);
    } else if (h.is_atom(Atom("base"))) {
        if (is_toplevel(model))
            new_selection(model);  // clears every record of the model, then fails by design
        else
            colour_boxes(model, false);
    } else {
        return;
    }
    set_selection_abilities(model);
}

void invert_seln_in(const Term& model) {
    std::vector<Term> candidates;
    for (const Term& element : elements_inside(model)) {
        const bool was_selected = is_selected(element);
        if (recorded_level(element)) normalize(element);
        if (!was_selected && is_visible_box(element)) candidates.push_back(element);
    }
    sort_terms(candidates, true);
    const Term seln = Term::atom("seln");
    for (const Term& element : candidates) do_colours(element, seln);
    set_selection_abilities(model);
}

void provide_select_all() {
    hooks::select_all_in.fill(select_all_in);
}

}  // namespace eng
