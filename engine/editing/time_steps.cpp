/*
 * Takes the step refinement of a submodel given as an atom, or the fallback when there is none,
 * and unifies phase with it.
 */
#include "editing/time_steps.h"

#include "model/graph_reading.h"
#include "terms/unify.h"

namespace eng {

bool time_step_for(const Term& submodel, const Term& fallback, const Term& phase) {
    static const Atom step_atom("step");
    const Term& s = submodel.deref();
    const auto step = s.is_atom() ? graph::class_refinement(s.as_atom(), step_atom) : std::nullopt;
    return unify(phase, step ? *step : fallback);
}

}  // namespace eng
