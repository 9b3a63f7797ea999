/*
 * Removes a node without parts: it reads the class and parent first, then strips refinements, arcs
 * and graphical attributes, and last the membership, class and record. The checks come before the
 * first change, so a refusal leaves the model as it was.
 */
#include "editing/oblitterfry_stand_in.h"

#include <vector>

#include "model/containment.h"
#include "model/graphics_vocabulary.h"
#include "model/link_vocabulary.h"
#include "model/node_vocabulary.h"
#include "terms/trail.h"

namespace eng {

namespace {

const Atom from("from");
const Atom to("to");
const Atom of("of");

// The arcs with an end at the node, each once.
std::vector<Term> connected_arcs(const Term& node) {
    std::vector<Term> arcs;
    const auto collect = [&](const Term& ends) {
        const Term arc = Term::var();
        is_connector(arc, ends, [&] {
            const Term a = arc.deref();
            // An arc from the node to itself matches both patterns below and would otherwise be
            // listed twice.
            bool seen = false;
            for (const Term& b : arcs) seen = seen || b.is_atom(a.as_atom());
            if (!seen) arcs.push_back(a);
            return false;
        });
    };
    collect(Term::compound(to, {Term::compound(from, {Term::var()}), node}));
    collect(Term::compound(to, {Term::compound(from, {node}), Term::var()}));
    return arcs;
}

}  // namespace

bool oblitterfry(const Term& node) {
    const Term n = node.deref();
    if (!n.is_atom() || has_part(n, Term::var())) return false;
    const Term cls = Term::var();
    const bool had_class = has_class(n, cls);
    const Term parent = Term::var();
    const bool had_parent = is_part_of(n, parent);
    // Either a class or a parent is enough to count as a node.
    if (!had_class && !had_parent) return false;
    const Term the_class = cls.deref();
    const Term the_parent = parent.deref();
    // The variables are fresh in each round, since bindings left by one removal would limit the
    // next to the same key and value.
    while (no_longer_has_class_refinement(n, Term::compound(of, {Term::var(), Term::var()}))) {
    }
    while (no_longer_has_model_refinement(n, Term::compound(of, {Term::var(), Term::var()}))) {
    }
    for (const Term& arc : connected_arcs(n)) is_no_longer_connector(arc);
    no_longer_has_graphical_attributes(n);
    if (had_parent) is_no_longer_part_of(n, the_parent);
    if (had_class) no_longer_has_class(n, the_class);
    is_no_longer_model_class(n);
    return true;
}

}  // namespace eng
