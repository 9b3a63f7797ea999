/*
 * Runs model relations for a single answer and hands back plain values. Bindings made on the way
 * are undone when each scope ends, so results leave as copies or strings.
 */
#include "editing/model_lookups.h"

#include "model/captions.h"
#include "model/drawing_containment.h"
#include "support/atom_helpers.h"
#include "terms/trail.h"
#include "terms/unify.h"

namespace eng::lookups {

std::optional<Term> first_value(FunctionRef<bool(const Term& out)> relation) {
    const Term out = Term::var();
    TrailScope undo;
    if (!relation(out)) return std::nullopt;
    // A copy keeps the value whole once the bindings are undone.
    return copy_term(out);
}

std::optional<Term> drawn_in(const Term& element) {
    return first_value([&](const Term& c) { return find_all_comps(c, element); });
}

std::string caption_text(const Term& element) {
    const Term caption = Term::var();
    TrailScope undo;
    if (!caption_for(element, caption)) return " ";
    // The text is taken before the scope ends, while the caption is still bound.
    return atomic_text(caption).value_or(" ");
}

std::string quoted_caption(const Term& element) { return "\"" + caption_text(element) + "\""; }

std::vector<Term> list_items(const Term& list) {
    std::vector<Term> items;
    // Clearing drops any items gathered before the list proved improper, so callers never see part
    // of one.
    if (!list_to_vector(list, items)) items.clear();
    return items;
}

}  // namespace eng::lookups
