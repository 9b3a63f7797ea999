/*
 * Shifts the drawing of a submodel's contents by a translation, rewriting the graphical attributes
 * of each component one by one. The attributes are first read into a list and then changed, so the
 * search does not run over data being rewritten.
 */
#include "interaction/deletion_services_stand_in.h"

#include <optional>
#include <utility>
#include <vector>

#include "diagram/component_boxes.h"
#include "diagram/view_translations.h"
#include "model/drawing_containment.h"
#include "model/graphics_vocabulary.h"
#include "model/vocabulary_terms.h"
#include "terms/trail.h"
#include "terms/unify.h"

namespace eng {

namespace {

const Atom of_a("of");

bool keeps_its_value(const Term& key) {
    const Term& k = key.deref();
    return k.is_atom(Atom("caption_offset")) || k.is_atom(Atom("curve")) || k.is_atom(Atom("internal_extent"));
}

void adjust_posn(const Term& component, const Term& translation) {
    std::vector<std::pair<Term, Term>> held;
    const Term key = Term::var(), value = Term::var();
    has_graphical_attribute(component, Term::compound(of_a, {key, value}), [&] {
        // Copies are kept because the same two variables are bound anew for each answer.
        held.emplace_back(copy_term(key.deref()), copy_term(value.deref()));
        return false;
    });
    for (const auto& [k, v] : held) {
        if (keeps_its_value(k)) continue;
        const Term moved = Term::var();
        TrailScope undo;
        // A value that translate does not accept leaves its attribute as it was, and the loop goes
        // on.
        if (translate(v, translation, moved)) change_shape(component, k, moved);
    }
}

}  // namespace

void move_boxes(const Term& submodel, const Term& translation) {
    const std::optional<Atom> s = vocabulary::atom_of(submodel);
    if (!s) return;
    for (Atom component : drawing_contents(*s)) adjust_posn(Term(component), translation);
}

}  // namespace eng
