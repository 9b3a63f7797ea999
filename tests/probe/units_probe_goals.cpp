// Probe goals over the unit algebra, the unit names and the unit facts.
#include "equations/unit_names.h"
#include "equations/units.h"
#include "terms/fact_store.h"
#include "terms/unify.h"
#include "probe.h"

namespace eng::probe {
namespace {

// Gives the unit algebra, unit names and unit facts a form in which goals can call them with plain
// terms. The C++ functions return optionals and small structs or call back once per answer, so the
// lambdas here unify those results with the output arguments and fail on an empty optional. Signs
// are converted at the edge: with_sign turns an input term into a Sign and unify_sign turns a Sign
// back into a term. Where several answers are possible, the unifications go to offer together with
// the continuation k, and a true result ends the search.
bool unify_sign(const Term& slot, Sign sign) { return unify(slot, Term(sign_atom(sign))); }

// A sign argument that is neither * nor / makes the goal fail.
template <class Body>
bool with_sign(const Term& t, Body&& body) {
    const auto sign = sign_of(t);
    // The body runs only when a sign was found, so the optional is not read while empty, and the
    // body's own result becomes the result of the goal.
    return sign && body(*sign);
}

// A degree that is no integer, such as an atom or an open variable, counts as 0 and does not make
// the goal fail. Integers pass through unchanged, negative ones included.
int64_t degree_of(const Term& t) { return t.deref().is_int() ? t.deref().as_int() : 0; }

void register_unit_fact_goals() {
    // The goal term itself serves as the pattern for the fact store, so one lambda without
    // captures fits all three relations.
    for (const char* relation : {"baseline", "unit_definition", "longhand"})
        register_probe_relation(relation, 2, [](const Term& g, Cont k) { return facts().enumerate(g, k); });
}

void register_unit_name_goals() {
    register_probe_relation("unit_prefixes", 3, [](const Term& g, Cont k) {
        // Every row is tried against the same three arguments, so the loop depends on offer
        // leaving them free again after a row that was refused or not accepted by k.
        for (const UnitPrefix& row : unit_prefixes()) {
            if (offer([&] { return unify(g.arg(0), row.factor) && unify(g.arg(1), row.prefix) && unify(g.arg(2), row.symbol); },
                      k))
                return true;
        }
        return false;
    });
    register_probe_goal("standard_name", 2, [](const Term& g) { return unify(g.arg(1), standard_name(g.arg(0))); });
    // Builds a relation from a function that takes one input term and reports answers one by one;
    // each answer is unified with the second argument. The function pointer is captured by value
    // because the parameter is gone once term_relation has returned, while the inner lambdas may
    // capture by reference since they are used during the call.
    const auto term_relation = [](bool (*relation)(const Term&, TermAnswer)) {
        return [relation](const Term& g, Cont k) {
            return relation(g.arg(0), [&](const Term& answer) { return offer([&] { return unify(g.arg(1), answer); }, k); });
        };
    };
    register_probe_relation("unit_expansion", 2, term_relation(&unit_expansion));
    register_probe_relation("stands_for", 2, term_relation(&stands_for));
    register_probe_relation("defined_as_unit", 2, term_relation(&defined_as_unit));
}

void register_unit_algebra_goals() {
    register_probe_relation("add_conversion", 6, [](const Term& g, Cont k) {
        return with_sign(g.arg(1), [&](Sign sign) {
            return add_conversion(g.arg(0), sign, g.arg(2), g.arg(3), [&](const Reduction& r) {
                return offer(
                    [&] {
                        // The fourth argument is both an input to add_conversion and unified with
                        // the result, so a bound one must agree with it. When r.d is empty the
                        // sixth argument is left as it came, and the answer still counts.
                        return unify(g.arg(3), r.result) && unify(g.arg(4), r.n) && (!r.d || unify(g.arg(5), *r.d));
                    },
                    k);
            });
        });
    });
    register_probe_goal("break_product", 4, [](const Term& g) {
        const auto product = break_product(g.arg(0));
        // A product without an operator leaves the sign argument untouched, so the goal can
        // succeed with that argument still open.
        return product && (!product->op || unify_sign(g.arg(1), *product->op)) && unify(g.arg(2), product->left) &&
               unify(g.arg(3), product->right);
    });
    register_probe_relation("select_factor_from", 4, [](const Term& g, Cont k) {
        return select_factor_from(g.arg(0), [&](const Term& factor, Sign sign, const Term& rest) {
            return offer([&] { return unify(g.arg(1), factor) && unify_sign(g.arg(2), sign) && unify(g.arg(3), rest); },
                         k);
        });
    });
    register_probe_goal("join_without_ones", 4, [](const Term& g) {
        return with_sign(g.arg(0),
                         [&](Sign sign) { return unify(g.arg(3), join_without_ones(sign, g.arg(1), g.arg(2))); });
    });
    register_probe_relation("combine_signs", 3, [](const Term& g, Cont k) {
        // Tries the four sign pairs, so the goal also works backwards from a given result to the
        // pairs that produce it. With / as first argument and the second open, the two rows that
        // start with * are refused by unify and the two that start with / remain.
        for (Sign s1 : {Sign::times, Sign::divide})
            for (Sign s2 : {Sign::times, Sign::divide})
                if (offer(
                        [&] {
                            return unify_sign(g.arg(0), s1) && unify_sign(g.arg(1), s2) &&
                                   unify_sign(g.arg(2), combine_signs(s1, s2));
                        },
                        k))
                    return true;
        return false;
    });
    register_probe_goal("implode_units", 4, [](const Term& g) {
        const Imploded imploded = implode_units(g.arg(0), degree_of(g.arg(1)));
        return unify(g.arg(2), imploded.root) && unify(g.arg(3), imploded.rest);
    });
    register_probe_relation("get_n_times", 5, [](const Term& g, Cont k) {
        return get_n_times(g.arg(0), degree_of(g.arg(1)), [&](const Term& factor, Sign sign, const Term& rest) {
            return offer([&] { return unify(g.arg(2), factor) && unify_sign(g.arg(3), sign) && unify(g.arg(4), rest); },
                         k);
        });
    });
    register_probe_goal("get_conversion", 4, [](const Term& g) {
        const auto converted = get_conversion(g.arg(0), g.arg(1), g.arg(2));
        return converted && unify(g.arg(3), *converted);
    });
    register_probe_relation("check_and_report_units", 3, [](const Term& g, Cont k) {
        return check_and_report_units(g.arg(0), [&](const UnitsReport& report) {
            return offer(
                [&] {
                    // Missing base units leave the second argument as it was, whereas the factor
                    // must unify for the answer to count.
                    return (!report.base_units || unify(g.arg(1), *report.base_units)) &&
                           unify(g.arg(2), report.factor);
                },
                k);
        });
    });
    register_probe_goal("sort_units", 3, [](const Term& g) {
        const SortedUnits sorted = sort_units(g.arg(0));
        return unify(g.arg(1), sorted.merged) && unify(g.arg(2), sorted.factor);
    });
    register_probe_goal("extract_units_root", 4, [](const Term& g) {
        const auto root = extract_units_root(g.arg(0), g.arg(1));
        return root && unify(g.arg(2), root->root) && unify(g.arg(3), root->factor);
    });
    register_probe_goal("default_tick_is", 1, [](const Term& g) { return unify(g.arg(0), default_tick_is()); });
}

void register_units_probe_goals() {
    register_unit_fact_goals();
    register_unit_name_goals();
    register_unit_algebra_goals();
}

const ProbeArea area(&register_units_probe_goals);

}  // namespace
}  // namespace eng::probe
