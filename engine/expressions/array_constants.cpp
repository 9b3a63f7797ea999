/*
 * Turns a constant table or number list into one constant instance plus a reference that reads it
 * by index. A table's settings are looked up by phase and picked apart by key, while a written
 * list goes through add_zeros; both routes fill the same values, dims and units variables. From
 * the dims come the loops and the indices, which the context and the value must share. No make
 * block or prerequisite is handed on.
 */
#include "expressions/array_constants.h"

#include "expressions/context_paths.h"
#include "expressions/number_literals.h"
#include "expressions/storage_names.h"
#include "model/node_vocabulary.h"
#include "terms/error.h"
#include "terms/fact_store.h"
#include "terms/unify.h"

#include <vector>

namespace eng {

namespace {

const Atom dummy("dummy"), constant("constant"), table_const("table_const");

// Only the integer 1 as argument qualifies; any other table_const form falls through to the
// remaining test and is not taken.
bool is_table_constant(const Term& expr) {
    const Term& e = expr.deref();
    return e.is_compound(table_const, 1) && e.arg(0).is_int() && e.arg(0).as_int() == 1;
}

// The table data the constant is read from, if there is any.
std::optional<Term> table_data(const Term& comp, const Term& phase) {
    // Phase dummy reads a program-wide fact and ignores comp; in every other phase the data must
    // be a refinement of comp.
    const Term data = Term::var();
    if (phase.deref().is_atom(dummy)) {
        if (facts().first(Term::compound("table_data_is", {data}))) return data;
        return std::nullopt;
    }
    if (has_class_refinement(comp, Term::compound("of", {Term::atom("table_data"), data}))) return data;
    return std::nullopt;
}

// The value of Key = Value in a list of settings.
std::optional<Term> setting(const Term& settings, const char* key) {
    // The first entry with the key wins, and items of another shape are skipped. A term that is
    // not a proper list gives the same empty answer as a missing key.
    std::vector<Term> items;
    if (!list_to_vector(settings, items)) return std::nullopt;
    for (const Term& item : items) {
        const Term& s = item.deref();
        if (s.is_compound(Atom("="), 2) && s.arg(0).is_atom(Atom(key))) return s.arg(1);
    }
    return std::nullopt;
}

Term constant_units(const Term& units) {
    const Term& u = units.deref();
    if (u.is_atom(Atom("boolean")) || u.is_atom(Atom("real")) || (u.is_int() && u.as_int() == 1)) return u;
    return Term::atom("int");
}

}  // namespace

bool table_constant_data(const Term& comp, const Term& phase, const Term& values, const Term& dims,
                         const Term& units) {
    const auto data = table_data(comp, phase);
    // Absent data raises an error, whereas data that lacks a needed setting makes the function
    // fail quietly.
    if (!data) raise_exception(Term::compound("missing_graph_or_table_data", {Term::compound(table_const, {Term::integer(1)})}));
    const auto d = setting(*data, "dims"), v = setting(*data, "current"), u = setting(*data, "units");
    if (!d || !v || !u) return false;
    // Without the scope, a failure on units would leave dims and values already bound in the
    // caller.
    TrailScope undo;
    if (!unify(dims, *d) || !unify(values, *v) || !unify(units, constant_units(*u))) return false;
    undo.keep();
    return true;
}

RuleOutcome compile_array_constant(const WalkCall& call) {
    const Term values = Term::var(), dims = Term::var(), units = Term::var();
    // Once the form is table_const(1) a failure is final. A list that add_zeros refuses is merely
    // not taken, which leaves it to another rule, such as the one that builds a list of
    // expressions.
    if (is_table_constant(call.expr)) {
        if (!table_constant_data(call.comp, call.phase, values, dims, units)) return RuleOutcome::failed;
    } else if (!(call.expr.deref().is_cons() || call.expr.deref().is_nil()) ||
               !add_zeros(call.expr, call.comp, call.phase, values, dims, units)) {
        return RuleOutcome::not_taken;
    }
    // make_inds_for ties the indices to the loops in context, so the arr term below reads the
    // element that the enclosing loops are at.
    const Term context = Term::var(), indices = Term::var(), storage = Term::var();
    if (!make_inds_for(dims, Term::var(), context, indices) ||
        !storage_name(Term::atom("array"), call.name_gen, storage))
        return RuleOutcome::failed;
    const Term instance = Term::compound(
        "instance", {Term(constant), call.targets, values, storage, Term::compound("-", {units, dims})});
    const Term value = Term::compound("arr", {Term::atom(""), storage, indices});
    const Term nil(atoms::nil);
    return walk_result(call, units, Term::cons(instance, call.inst_in), context, nil, nil, value)
               ? RuleOutcome::succeeded
               : RuleOutcome::failed;
}

}  // namespace eng
