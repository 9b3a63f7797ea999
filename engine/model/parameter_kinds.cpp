/*
 * Finds a component's code from two facts, its param_type and whether it has an implicit function
 * node, by matching them against one of two tables. is_parameter reads the facts from the graph,
 * taking its argument as host or as function node, and hands them to paramness_setup, which picks
 * the table by the host's sort and tries the rows in order. With unbound arguments paramness_setup
 * instead offers the set-ups a host allows.
 */
#include "parameter_kinds.h"

#include <cstdint>

#include "class_catalogue.h"
#include "terms/unify.h"
#include "graph_reading.h"
#include "hosts_and_ghosts.h"
#include "vocabulary_terms.h"

namespace eng {

using vocabulary::atom_of;

namespace {

const Atom can_be_input_a("can_be_input"), discrete_a("discrete"), param_type_a("param_type");
const Atom yes_a("yes"), no_a("no"), file_a("file");

struct SetupRow {
    int64_t code;
    Atom param_type, has_fn;
};

const SetupRow discrete_rows[] = {{0, Atom(), yes_a}, {1, file_a, yes_a}, {2, Atom(), no_a}};
const SetupRow continuous_rows[] = {{0, Atom(), yes_a}, {1, Atom(), no_a}, {2, file_a, no_a}};

// The first answer of implicit_function(Host, Fn) for the bound side.
std::optional<Atom> first_of(const Term& host, const Term& fn, const Term& wanted) {
    // The scope takes the bindings back after the atom has been read, so is_parameter can use the
    // same variable for its second try.
    TrailScope undo;
    if (!implicit_function(host, fn)) return std::nullopt;
    return atom_of(wanted);
}

}  // namespace

bool is_parameter(const Term& element, const Term& code) {
    auto e = atom_of(element);
    // An element that names no node (st(Node)) has no sorts: it cannot be
    // an input.
    if (!e) return !element.is_var() && paramness_setup(element, code, Term::var(), Term::var());
    Atom host = *e, holder = *e, has_fn = no_a;
    const Term other = Term::var();
    if (auto fn = first_of(element, other, other)) {
        holder = *fn;
        has_fn = yes_a;
    } else if (auto h = first_of(other, element, other)) {
        host = *h;
        has_fn = yes_a;
    }
    const Term param_type = graph::class_refinement(holder, param_type_a).value_or(Term(atoms::empty));
    // No function node and no param_type give '' and no: code 2 for a discrete host, 1 for
    // another. A discrete host with file and no matches no row, so the call fails.
    return paramness_setup(Term(host), code, param_type, Term(has_fn));
}

bool paramness_setup(const Term& host, const Term& code, const Term& param_type, const Term& has_fn, Cont k) {
    if (host.is_var()) return false;
    auto h = atom_of(host);
    if (!h || !element_has_sort(*h, can_be_input_a) || is_ghost(host))
        return offer([&] { return unify(code, Term::integer(-1)); }, k);
    const bool discrete = element_has_sort(*h, discrete_a);
    for (const SetupRow& row : discrete ? discrete_rows : continuous_rows) {
        if (offer(
                [&] {
                    return unify(code, Term::integer(row.code)) && unify(param_type, Term(row.param_type)) &&
                           unify(has_fn, Term(row.has_fn));
                },
                k))
            return true;
    }
    return false;
}

bool paramness_setup(const Term& host, const Term& code, const Term& param_type, const Term& has_fn) {
    return paramness_setup(host, code, param_type, has_fn, [] { return true; });
}

}  // namespace eng
