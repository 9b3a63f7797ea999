#include "menus/inserted_material.h"

#include <algorithm>
#include <string>
#include <vector>

#include "diagram/component_boxes.h"
#include "diagram/drawn_moves.h"
#include "diagram/view_translations.h"
#include "editing/ghost_ties.h"
#include "interaction/caption_commit.h"
#include "model/captions.h"
#include "model/class_catalogue.h"
#include "model/drawing_containment.h"
#include "model/hosts_and_ghosts.h"
#include "terms/fact_store.h"
#include "terms/order.h"
#include "terms/unify.h"

namespace eng {
namespace {

// The list's closed part, and the variable at its open end.
std::vector<Term> closed_part(const Term& list, Term& tail) {
    std::vector<Term> items;
    Term at = list.deref();
    while (at.is_compound(atoms::dot, 2)) {
        items.push_back(at.arg(0).deref());
        at = at.arg(1).deref();
    }
    tail = at;
    return items;
}

bool listed(const std::vector<Term>& items, const Term& caption) {
    return std::any_of(items.begin(), items.end(), [&](const Term& c) { return identical(c, caption); });
}

}  // namespace

bool list_captions(const Term& model, const Term& captions) {
    std::vector<Term> found;
    const Term x = Term::var();
    find_all_comps(model, x, [&] {
        const Term element = x.deref();
        const Term caption = Term::var();
        TrailScope scope;
        if (appears(element) && !is_ghost(element) && caption_for(element, caption))
            found.push_back(copy_term(caption));
        return false;
    });
    if (found.empty()) return false;
    sort_terms(found, true);
    return unify(captions, Term::list(found, Term::var()));
}

bool retitle_duplicate(const Term& component, const Term& captions) {
    const Term caption = Term::var();
    TrailScope scope;
    if (!appears(component) || is_of_sort(component, Term::atom("captionless")) || !caption_for(component, caption) ||
        !caption.deref().is_atom())
        return true;
    Term tail;
    const std::vector<Term> taken = closed_part(captions, tail);
    Term chosen = caption.deref();
    if (listed(taken, chosen)) {
        const std::string stem = std::string(chosen.as_atom().text());
        for (int n = 0;; ++n) {
            chosen = Term::atom_from_internal(stem + "_" + std::to_string(n));
            if (!listed(taken, chosen)) break;
        }
        change_name(component, chosen);
    }
    if (tail.is_var()) {
        scope.keep();
        bind(tail, Term::cons(chosen, Term::var()));
    }
    return true;
}

bool adjust_posn(const Term& component, const Term& translation) {
    for (const char* key : {"bounding_box", "centre"}) {
        const Term value = Term::var(), moved = Term::var();
        TrailScope scope;
        if (get_shape(component, Term::atom(key), value) && translate(value, translation, moved))
            change_shape(component, Term::atom(key), moved);
    }
    return true;
}

bool lost_ghost_in_seln(const Term& element, const Term& base, Cont k) {
    return facts().enumerate(Term::compound("lost_ghost_in_seln", {element, base}), k);
}

bool relink_ghosts(const Term& top, const Term& mapping) {
    std::vector<Term> pairs;
    if (!list_to_vector(mapping.deref(), pairs)) return true;
    for (const Term& pair : pairs) {
        const Term& p = pair.deref();
        if (!p.is_compound(Atom("-"), 2)) continue;
        const Term old = p.arg(0).deref(), fresh = p.arg(1).deref();
        std::vector<Term> bases;
        const Term base = Term::var();
        lost_ghost_in_seln(old, base, [&] {
            bases.push_back(base.deref());
            return false;
        });
        for (const Term& b : bases) {
            TrailScope scope;
            if (!contains(top, b) || !make_ghost(fresh, b, Term::var())) continue;
            redisplay(fresh);
        }
    }
    return true;
}

}  // namespace eng
