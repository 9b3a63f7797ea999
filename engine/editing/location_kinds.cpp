/*
 * Answers three separate questions about where an input's source lies, from submodel settings,
 * from a numeric code and from an attribute on a role arrow's name host. The grid layout search
 * leaves its bindings for the caller, while the exclusive test undoes its own and gives a plain
 * yes or no.
 */
#include "editing/location_kinds.h"

#include <array>

#include "editing/model_lookups.h"
#include "editing/parameters.h"
#include "model/captions.h"
#include "model/link_vocabulary.h"
#include "terms/unify.h"

namespace eng {

namespace {

const Atom multiplication_spec_a("multiplication_spec"), interpretation_a("interpretation"), equals_a("="),
    of_a("of"), exclusive_a("exclusive");

// The location kinds of the codes -1, -2, -3 and -4, in that order.
const std::array<Atom, 4> coded_locations{Atom("up_hierarchy"), Atom("in_8_nbrs"), Atom("in_6_nbrs"),
                                          Atom("in_offspring")};

}  // namespace

bool ready_type(const Term& submodel, const Term& interpretation, Cont k) {
    if (!submodel.deref().is_atom()) return false;
    const Term spec = Term::var();
    return get_av_pair(submodel, Term::integer(0), Term(multiplication_spec_a), spec, [&] {
        // A value that is not a proper list yields no items, and entries of another shape are
        // skipped, so other settings may stand beside the interpretation.
        for (const Term& setting : lookups::list_items(spec)) {
            const Term& s = setting.deref();
            if (!s.is_compound(equals_a, 2) || !s.arg(0).is_atom(interpretation_a)) continue;
            if (offer([&] { return unify(interpretation, s.arg(1)); }, k)) return true;
        }
        return false;
    });
}

bool ready_type(const Term& submodel, const Term& interpretation) {
    return ready_type(submodel, interpretation, [] { return true; });
}

bool source_locn_name(const Term& code, const Term& location) {
    const Term& c = code.deref();
    // The range test keeps the table index below within 0 to 3: code -1 gives 0 and -4 gives 3. An
    // unbound code fails rather than listing the kinds.
    if (!c.is_int() || c.as_int() > -1 || c.as_int() < -4) return false;
    return unify(location, Term(coded_locations[static_cast<std::size_t>(-c.as_int() - 1)]));
}

bool is_exclusive_role(const Term& relation) {
    if (!relation.deref().is_atom()) return false;
    const Term host = Term::var();
    TrailScope undo;
    return find_name_host(relation, host, [&] {
        // Each host is tested in its own scope, and a host without the attribute sends the search
        // on to the next.
        TrailScope inner;
        return has_attribute(host, Term::compound(of_a, {Term(exclusive_a), Term::integer(1)}));
    });
}

}  // namespace eng
