/*
 * Reduces the discrete input links of an event to one units - dims pair. Every link's use type is
 * split into base and sizes, and the distinct pairs are collected. None or more than one raises an
 * exception that carries the event's caption; a single pair is unified with the answer.
 */
#include "expressions/trigger_magnitude_stand_in.h"

#include <vector>

#include "editing/input_links.h"
#include "model/captions.h"
#include "support/array_types.h"
#include "terms/error.h"
#include "terms/order.h"
#include "terms/unify.h"

namespace eng {

namespace {

const Atom discrete("discrete"), input_link("input_link"), id("id"), ids("ids"), boolean("boolean"), int_("int");
const Atom no_triggering_events("no_triggering_events"), mixed_trigger_units("mixed_trigger_units");

Term caption_of(const Term& event) {
    const Term caption = Term::var();
    if (!caption_for(event, caption)) return Term::atom(" ");
    return caption.deref();
}

// The units - dims pair of one input's use type, boolean given as int.
Term units_of_use(const Term& use_type) {
    const ArrayLayers layers = analyze_array(use_type);
    // Mapping boolean to int before the comparison lets a boolean and an int input of equal sizes
    // count as one pair.
    const Term base = layers.base.deref().is_atom(boolean) ? Term(int_) : layers.base.deref();
    return Term::compound(atoms::minus, {base, Term::list(layers.sizes)});
}

}  // namespace

bool units_for_trigger_mag(const Term& event, const Term& units_dims) {
    std::vector<Term> seen;
    {
        // Undoes whatever the enumeration of links bound, so only the copied pairs remain.
        TrailScope undo;
        const Term use_type = Term::var();
        const Term link = Term::compound(
            input_link, {Term::compound(id, {Term::var(), Term::var(), Term::var()}), Term::var(), Term::var(),
                         Term::var(), use_type});
        get_all_links(event, Term(discrete), Term::compound(ids, {Term::var(), Term::var()}), link, [&] {
            // Copied, so that the pair outlives the bindings of this answer.
            const Term pair = copy_term(units_of_use(use_type));
            bool known = false;
            // Compared by identity rather than unification, so the test binds nothing. New pairs
            // go at the end, which keeps link order for the error term.
            for (const Term& s : seen) known = known || identical(s, pair);
            if (!known) seen.push_back(pair);
            return false;
        });
    }
    if (seen.empty()) raise_exception(Term::compound(no_triggering_events, {caption_of(event)}));
    if (seen.size() > 1) raise_exception(Term::compound(mixed_trigger_units, {caption_of(event), Term::list(seen)}));
    return unify(units_dims, seen.front());
}

}  // namespace eng
