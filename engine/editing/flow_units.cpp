/*
 * Works out which units sit at the ends of a transfer chain by nesting continuations: a section
 * leads to an end node, the end to its function node, that node to its units refinement. The last
 * step runs this search to exhaustion and reduces the answers to one units term and one error
 * term.
 */
#include "editing/flow_units.h"

#include <vector>

#include "editing/unit_checks.h"
#include "model/class_catalogue.h"
#include "model/hosts_and_ghosts.h"
#include "model/link_chains.h"
#include "model/node_vocabulary.h"
#include "terms/order.h"
#include "terms/unify.h"

namespace eng {
namespace {

const Atom transfer_atom("transfer"), units_atom("units"), of_atom("of");

}  // namespace

bool need_same_dims(const Term& node, const Term& line, Cont k) {
    const auto of_transfer = [&] { return is_of_sort(line, Term(transfer_atom)) && k(); };
    return initiates(line, node, of_transfer) || terminates(line, node, of_transfer);
}

bool end_with_units(const Term& line, const Term& units, Cont k) {
    const Term end = Term::var(), function = Term::var();
    const Term units_property = Term::compound(of_atom, {Term(units_atom), units});
    return need_same_dims(end, line, [&] {
        return implicit_function(end, function, [&] { return has_class_refinement(function, units_property, k); });
    });
}

EndpointUnits endpoint_units(const Term& line) {
    std::vector<Term> found;
    const Term units = Term::var();
    end_with_units(line, units, [&] {
        found.push_back(copy_term(units));
        // Returning false asks for the next solution, so no end is passed over; the copy keeps its
        // value once units is unbound again.
        return false;
    });
    sort_terms(found, true);
    if (found.empty()) return {std::nullopt, Term(atoms::nil)};
    return {found.front(), *match_all_units(found)};
}

}  // namespace eng
