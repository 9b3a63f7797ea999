/*
 * Replaces a session fact by retracting what matches a pattern, then adding the new one. Reading
 * unifies with the stored fact. One naming a gone element is hidden by get_element_fact until
 * forget_gone_elements removes it.
 */
#include "session/session_facts.h"

#include <vector>

#include "model/gone_elements.h"
#include "terms/fact_store.h"
#include "terms/trail.h"
#include "terms/unify.h"

namespace eng {

namespace {

struct Relation {
    const char* name;
    std::size_t arity;
};

// A relation missing here is not swept; the arity must be that of its stored facts, or the pattern
// matches none.
const Relation element_relations[] = {{"moving_obj_is", 1}, {"line_start_obj_is", 1}, {"line_finish_obj_is", 1},
                                      {"current_node_is", 1}, {"lit_obj_is", 2},        {"has_focus", 1},
                                      {"clicked_obj_is", 1}, {"menu_submodel_will_be", 3}};

}  // namespace

void set_single_fact(Atom name, std::initializer_list<Term> args) {
    std::vector<Term> any;
    for (std::size_t i = 0; i < args.size(); ++i) any.push_back(Term::var());
    facts().retractall(Term::compound(name, any));
    facts().assertz(Term::compound(name, std::vector<Term>(args)));
}

bool get_single_fact(Atom name, std::initializer_list<Term> args) {
    return facts().first(Term::compound(name, std::vector<Term>(args)));
}

bool get_element_fact(Atom name, const Term& element) {
    // Undoes the lookup's bindings unless kept, so that a gone element leaves `element` as the
    // caller passed it.
    TrailScope read;
    if (!get_single_fact(name, {element}) || names_gone_element(element)) return false;
    read.keep();
    return true;
}

void forget_gone_elements() {
    for (const Relation& r : element_relations) {
        std::vector<Term> any;
        for (std::size_t i = 0; i < r.arity; ++i) any.push_back(Term::var());
        const Term pattern = Term::compound(Atom(r.name), any);
        std::vector<Term> gone;
        facts().enumerate(pattern, [&] {
            for (const Term& arg : any)
                if (names_gone_element(arg)) {
                    // Copied, since the pattern's variables are bound only during this call;
                    // retracting waits until the walk is over.
                    gone.push_back(copy_term(pattern));
                    break;
                }
            return false;
        });
        for (const Term& fact : gone) facts().retract(fact);
    }
}

void set_keyed_fact(Atom name, std::size_t keys, std::initializer_list<Term> args) {
    std::vector<Term> pattern(args);
    // With keys 1, {m, risky} gives name(m, _): m's fact goes whatever its status, other models'
    // stay.
    for (std::size_t i = keys; i < pattern.size(); ++i) pattern[i] = Term::var();
    facts().retractall(Term::compound(name, pattern));
    facts().assertz(Term::compound(name, std::vector<Term>(args)));
}

}  // namespace eng
