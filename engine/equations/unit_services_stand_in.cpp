/*
 * Searches depth first for a chain of promotion rows from one value type to another, handing each
 * success to a continuation that may ask for more.
 */
#include "equations/unit_services_stand_in.h"

#include <array>

#include "terms/unify.h"

namespace eng {
namespace {

struct Row {
    Term from, to;
};

// The direct promotions in row order; a(_) and n(_) carry fresh variables.
std::array<Row, 11> promotion_rows() {
    // Built anew in each call, so that the levels of the recursion share no variables.
    const Term any = Term::atom("any"), boolean = Term::atom("boolean"), const_int = Term::atom("const_int"),
               const_ratio = Term::atom("const_ratio"), integer = Term::atom("int"), one = Term::integer(1);
    return {{{any, boolean},
             {any, Term::compound("a", {Term::var()})},
             {any, Term::compound("n", {Term::var()})},
             {any, Term::atom("uint64_t")},
             {any, Term::atom("real")},
             {boolean, Term::atom("cond_spec")},
             {Term::compound("n", {Term::var()}), const_int},
             {const_int, integer},
             {const_int, const_ratio},
             {const_ratio, one},
             {integer, one}}};
}

}  // namespace

bool promote_unit(const Term& from, const Term& to, Cont k) {
    if (offer([&] { return unify(from, to); }, k)) return true;
    // From any to int, the rows to boolean and a(_) lead nowhere, then n(_) leads through
    // const_int to int. The recursion ends because the rows form no cycle.
    for (const Row& row : promotion_rows()) {
        const TrailMark m = trail().mark();
        if (unify(from, row.from) && promote_unit(row.to, to, k)) return true;
        trail().undo_to(m);
    }
    return false;
}

bool promote_unit(const Term& from, const Term& to) {
    return promote_unit(from, to, [] { return true; });
}

}  // namespace eng
