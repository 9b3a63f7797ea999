/*
 * Reads one setting out of a submodel's class refinement by walking its Key = Value list.
 */
#include "editing/grid_interpretations.h"

#include "model/graph_reading.h"
#include "terms/trail.h"
#include "terms/unify.h"

namespace eng {

bool ready_type(const Term& submodel, const Term& interpretation) {
    static const Atom spec_atom("multiplication_spec"), interpretation_atom("interpretation"), equals_atom("=");
    const Term& s = submodel.deref();
    if (!s.is_atom()) return false;
    const auto settings = graph::class_refinement(s.as_atom(), spec_atom);
    if (!settings) return false;
    for (const Term* cell = &*settings; cell->deref().is_cons(); cell = &cell->deref().arg(1)) {
        const Term& setting = cell->deref().arg(0).deref();
        // The first matching key decides: if its value does not unify, the call fails without
        // trying later entries. Other entries are stepped over, whatever their form.
        if (setting.is_compound(equals_atom, 2) && setting.arg(0).is_atom(interpretation_atom))
            return unify(interpretation, setting.arg(1));
    }
    return false;
}

}  // namespace eng
