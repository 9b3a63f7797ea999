/*
 * Ties inserted ghosts to the bases their originals had: stored facts give the bases of each old
 * element, the mapping gives its new copy, and reghost/2 joins the two.
 */
#include "menus/inserted_material.h"

#include <vector>

#include "interaction/ghosts.h"
#include "interaction/pending_links.h"
#include "model/drawing_containment.h"
#include "terms/fact_store.h"

namespace eng {

bool lost_ghost_in_seln(const Term& element, const Term& base, Cont k) {
    return facts().enumerate(Term::compound("lost_ghost_in_seln", {element, base}), k);
}

bool relink_ghosts(const Term& top, const Term& mapping) {
    std::vector<Term> pairs;
    // A mapping that is not a proper list means nothing to relink, not a failure.
    if (!list_to_vector(mapping.deref(), pairs)) return true;
    for (const Term& pair : pairs) {
        const Term& p = pair.deref();
        if (!p.is_compound(Atom("-"), 2)) continue;
        const Term old = p.arg(0).deref(), fresh = p.arg(1).deref();
        std::vector<Term> bases;
        const Term base = Term::var();
        // Returning false runs through every matching fact; the bases are gathered first, so that
        // no relinking happens while the facts are being enumerated.
        lost_ghost_in_seln(old, base, [&] {
            bases.push_back(base.deref());
            return false;
        });
        for (const Term& b : bases) {
            TrailScope scope;
            if (!contains(top, b)) continue;
            // The ghost link starts at the base, or at the section of its
            // chains nearest the new ghost.
            const Term from = Term::var();
            get_nearest_equivalent_link(Term::atom("ghost_link"), b, fresh, from);
            reghost(fresh, from);
        }
    }
    return true;
}

}  // namespace eng
