/*
 * Small term builders and classifiers for typing operands. They answer by unifying with an output
 * argument, so a caller can pass a bound term to check an answer as well as an open one to receive
 * it. The name look-up differs in that it can have many answers: it offers each matching signature
 * to a continuation and goes on to the next until one is accepted.
 */
#include "expressions/operand_types.h"

#include <string>
#include <vector>

#include "equations/builtin_functions.h"
#include "equations/operator_signatures.h"
#include "expressions/context_paths.h"
#include "support/arithmetic.h"
#include "terms/error.h"
#include "terms/fact_store.h"
#include "terms/unify.h"

namespace eng {

namespace {

const Atom times("*");
const Atom divide("/");
const Atom plus("+");
const Atom equals("==");
const Atom choose("choose");
const Atom boolean("boolean");
const Atom a_name("a");
const Atom n_name("n");
const Atom int_("int");
const Atom glob("glob");
const Atom pop("pop");
const Atom records("records");
const Atom pra_bound("pra_bound");
const Atom function("function");
constexpr uint64_t max_unit_power = 1000000;

// A sum counts only with the integer 0 on its right, so x + 0 is an int index while x + 1 is not
// and ends as a(x + 1) in type_ind.
bool is_int_index_spec(const Term& spec) {
    if (spec.is_int() || spec.is_atom(pop) || spec.is_atom(records)) return true;
    if (spec.is_compound(glob, 2) || spec.is_compound(pra_bound, 2)) return true;
    if (!spec.is_compound(plus, 2)) return false;
    const Term& right = spec.arg(1);
    return right.is_int() && right.as_int() == 0;
}

// A row's name as the name it answers to: its capital letters A-Z lowered.
std::string answered_name(const Term& row_name) {
    // The lowering is done on a copy, so the row's own atom keeps its capitals for Canonical.
    std::string text = row_name.as_atom().text();
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// Offers, in order, each row of a signature table whose name answers to
// `wanted`, with Canonical bound to the row's own name.  `rows(RowName, k)`
// enumerates the table with the row's name bound to RowName.
template <class Rows>
bool rows_named(const Term& wanted, const Term& canonical, Rows&& rows, Cont k) {
    const Term row_name = Term::var();
    return rows(row_name, [&] {
        // Only the row's name is lowered, not the wanted one: a row Foo answers to foo but not to
        // Foo. Returning false asks the table for its next row.
        if (!row_name.is_atom() || answered_name(row_name) != wanted.as_atom().text()) return false;
        return offer([&] { return unify(canonical, row_name); }, k);
    });
}

}  // namespace

bool raise_units(const Term& units, const Term& exponent, const Term& result) {
    const Term n = evaluate(exponent);
    if (!n.is_int()) throw_type_error("integer", n);
    const int64_t power = n.as_int();
    // Negating as unsigned keeps the smallest int64 from overflowing; its magnitude comes out as
    // 2^63 and is refused below.
    const uint64_t magnitude = power < 0 ? 0 - static_cast<uint64_t>(power) : static_cast<uint64_t>(power);
    // One cell per factor: a power beyond any unit's is refused rather than
    // left to exhaust memory.
    if (magnitude > max_unit_power)
        raise_exception(error_term(Term::compound("representation_error", {Term::atom("unit_power")}), n));
    Term raised = Term::integer(1);
    const Atom op = power < 0 ? divide : times;
    // Factors nest to the left, so exponent -2 gives (1/U)/U and exponent 0 leaves the plain 1.
    for (uint64_t i = 0; i < magnitude; ++i) raised = Term::compound(op, {raised, units});
    return unify(result, raised);
}

bool apply_scale_factor(const Term& factor, const Term& value, const Term& scaled) {
    if (factor.is_int() && factor.as_int() == 1) return unify(scaled, value);
    return unify(scaled, Term::compound(times, {factor, value}));
}

// An unbound type unifies with boolean, the first of the two.
bool inherently_bound(const Term& type) { return unify(type, Term(boolean)) || type.is_compound(a_name, 1); }

bool members_of_type(const Term& dimension_type, const Term& member_type) {
    if (dimension_type.is_compound(n_name, 1)) {
        const Term& e = dimension_type.arg(0);
        // Without this case a boolean dimension would be typed a(boolean), which is not the type
        // boolean used elsewhere.
        if (e.is_atom(boolean)) return unify(member_type, Term(boolean));
        return unify(member_type, Term::compound(a_name, {e}));
    }
    return unify(member_type, Term(int_));
}

bool type_ind(const Term& spec, const Term& index_type) {
    // An open size says nothing yet, so the index type stays unbound; this must come first, or the
    // last line would bind it to a(_).
    if (spec.is_var()) return true;
    if (is_int_index_spec(spec)) return unify(index_type, Term(int_));
    if (spec.is_atom(boolean)) return unify(index_type, Term(boolean));
    return unify(index_type, Term::compound(a_name, {spec}));
}

bool make_choose_form(const Term& values, const Term& selector, const Term& first, const Term& form) {
    const auto list = entries_of(values);
    if (!list || list->empty()) return false;
    std::vector<Term> positions{first};
    // The last value needs no position, so the loop stops one short. Only positions after the
    // first are evaluated; the first is used as given.
    for (std::size_t i = 1; i + 1 < list->size(); ++i)
        positions.push_back(evaluate(Term::compound(plus, {positions.back(), Term::integer(1)})));
    Term chain = list->back();
    // The chain is built from its end. Values [x, y, z] with first position 1 give choose(S == 1,
    // x, choose(S == 2, y, z)), so any other selector value yields z.
    for (std::size_t i = list->size() - 1; i-- > 0;)
        chain = Term::compound(choose, {Term::compound(equals, {selector, positions[i]}), (*list)[i], chain});
    return unify(form, chain);
}

bool fn_or_op(const Term& name, const Term& canonical, const Term& result_type, const Term& arg_types, Cont k) {
    // An open name is answered once, without searching the tables, which would otherwise offer
    // every row.
    if (name.is_var()) return offer([&] { return unify(canonical, name); }, k);
    if (!name.is_atom()) return false;
    const auto user_rows = [&](const Term& row_name, Cont each) {
        return facts().enumerate(Term::compound(function, {Term::var(), row_name, result_type, arg_types}), each);
    };
    const auto builtin_rows = [&](const Term& row_name, Cont each) {
        return builtin(Term::var(), row_name, result_type, arg_types, each);
    };
    const auto operator_rows = [&](const Term& row_name, Cont each) {
        return operator_(row_name, result_type, arg_types, each);
    };
    // User functions are offered before built-ins and operators of the same name. The
    // continuation's first true ends the search, and the later tables are then not consulted.
    return rows_named(name, canonical, user_rows, k) || rows_named(name, canonical, builtin_rows, k) ||
           rows_named(name, canonical, operator_rows, k);
}

}  // namespace eng
