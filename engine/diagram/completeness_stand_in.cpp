/*
 * Judges an element by the completeness marks already stored, running no test of its own. The mark
 * of the element's base is read first, then the marks of that base's implicit functions, and the
 * first one that refuses settles the answer.
 */
#include "diagram/completeness_stand_in.h"

#include "editing/drawing_services.h"
#include "model/graph_reading.h"
#include "model/hosts_and_ghosts.h"
#include "model/vocabulary_terms.h"

namespace eng {

namespace {

const Atom complete_a("complete"), true_a("true");

// A node carries its mark as a class refinement, a line as an attribute.
bool mark_allows(Atom element) {
    const std::optional<Term> mark = graph::type_of(element) ? graph::arc_attribute(element, complete_a)
                                                               : graph::class_refinement(element, complete_a);
    return !mark || mark->is_atom(true_a);
}

}  // namespace

bool marked_complete(const Term& element) {
    auto e = vocabulary::atom_of(element);
    if (!e) return false;
    const Atom base = base_of(*e).value_or(*e);
    if (!mark_allows(base)) return false;
    const Term fn = Term::var();
    bool complete = true;
    // The callback returns true at the first function whose mark refuses, which stops the search;
    // a base without functions leaves the verdict true.
    implicit_function(Term(base), fn, [&] {
        if (auto f = vocabulary::atom_of(fn); f && !mark_allows(*f)) complete = false;
        return !complete;
    });
    return complete;
}

void provide_completeness_stand_in() {
    hooks::draws_complete.fill([](const Term& element) { return marked_complete(element); });
}

}  // namespace eng
