/*
 * Evaluates the expressions of the instructions into terms whose leaves are target text.
 * make_evaluation_routine runs an Evaluator, which tries the special forms in a fixed order and
 * hands what is left to combine. References go through make_scalar, which calls
 * make_evaluation_routine again for each index, so the two recurse into each other down the
 * nesting of the expression. Both open a trail scope, so that a failed attempt leaves no variable
 * bound. They share the used-names list, which take_name_number extends in place at its open end.
 */
#include "codegen/expression_code.h"

#include <string>
#include <vector>

#include "codegen/expression_syntax.h"
#include "codegen/language_fragments.h"
#include "codegen/level_helpers.h"
#include "codegen/lists_and_calls.h"
#include "codegen/memory_statements.h"
#include "codegen/references.h"
#include "support/used_name_index.h"
#include "terms/trail.h"

namespace eng {
namespace {

const Atom glob_atom("glob");
const Atom arr_atom("arr");
const Atom ind_atom("ind");
const Atom is_new_instance_atom("is_new_instance");
const Atom time_atom("time");
const Atom ind_time_atom("ind_time");
const Atom dt_atom("dt");
const Atom cur_step_atom("cur_step");
const Atom cur_phase_atom("cur_phase");
const Atom assign_atom("assign");
const Atom vorela_int_atom("vorela_int");
const Atom graph_atom("graph");
const Atom graphpoint_atom("graphpoint");
const Atom stop_on_id_atom("stop_on_id");
const Atom plus_atom("+");
const Atom stage_incr_atom("stage_incr");
const Atom check_limit_atom("check_limit");
const Atom ref_to_atom("ref_to");
const Atom use_rand_atom("use_rand");
const Atom graph_id_atom("graph_id");
const Atom instanceid_atom("instanceid");
const Atom ts_atom("ts");
const Atom dts_atom("dts");
const Atom glob_element_atom("glob_element");
const Atom int_cast_atom("(int)");
const Atom int_atom("int");

// A list that ends in an unbound variable is not proper. The walk is a loop, so a long list costs
// no stack depth.
bool is_proper_list(const Term& t) {
    const Term* rest = &t.deref();
    while (rest->is_cons()) rest = &rest->arg(1).deref();
    return rest->is_nil();
}

// glob(Name, Indices) with an index list, or with the list still unbound
// (a plain variable); glob(_, X) with any other X stands for X.
bool is_global_reference(const Term& t) {
    return t.is_compound(glob_atom, 2) && (t.arg(1).is_var() || is_proper_list(t.arg(1)));
}

// The call text of [Name | Args] as an atom: name(a, b) in C++, [name a b]
// in Tcl.
std::optional<Term> call_text(Language language, Atom name, const std::vector<Term>& args) {
    const auto text = make_procedure_call_chars(language, Term::cons(Term(name), Term::list(args)));
    if (!text) return std::nullopt;
    return Term::atom_from_internal(*text);
}

// Element K of the global array Name (ts, dts), K as it stands.
std::optional<Term> global_element(Language language, Atom name, const Term& k) {
    // K is not lowered by one here, unlike a model index in make_scalar: time(2) reads ts[2] in
    // C++.
    if (language == Language::c) return make_indexed_reference(language, Term(name), Term::list({k}));
    return call_text(language, glob_element_atom, {Term(name), k});
}

class Evaluator {
public:
    Evaluator(Language language, const Term& used) : language_(language), used_(used) {}

    // The order of the tests matters. The general case at the end takes any atom or compound term,
    // so a special form has to be caught before it, or it would be written as a plain function of
    // its arguments.
    std::optional<Term> value(const Term& given) const {
        Term expression = given;
        // glob(a, glob(b, x + 1)) is peeled down to x + 1; a glob whose second part is a list or
        // still unbound ends the loop, being a reference.
        while (expression.is_compound(glob_atom, 2) && !is_global_reference(expression))
            expression = expression.arg(1);
        // A reference that gives no scalar is not yet a failure; it goes on through the tests
        // below like any other term.
        if (auto scalar = make_scalar(language_, expression, used_)) return refer_value(language_, *scalar);
        if (expression.is_number()) return expression;
        if (expression.is_compound(ind_atom, 2)) {
            const Term field = make_struct_reference(language_, expression.arg(0), Term(instanceid_atom));
            return get_element_ref(language_, field, expression.arg(1));
        }
        if (expression.is_compound(is_new_instance_atom, 1)) return make_new_check(language_, expression.arg(0));
        if (auto element = phase_element(expression)) return *element;
        if (expression.is_compound(assign_atom, 2)) return embedded_assignment(expression);
        // Rebuilt as a cast and evaluated again, so that the operand is evaluated by the same
        // rules; combine leaves both cast names as they are.
        if (expression.is_compound(vorela_int_atom, 1))
            return value(Term::compound(language_ == Language::c ? int_cast_atom : int_atom, {expression.arg(0)}));
        if (expression.is_compound(graph_atom, 2)) return graph_point(expression);
        if (expression.is_compound(stop_on_id_atom, 2)) return stop_on_id(expression);
        // Caught before the general case because the call needs the base itself as its first
        // argument, which an ordinary sum would not give it.
        if (expression.is_compound(plus_atom, 2) && expression.arg(1).is_compound(stage_incr_atom, 7))
            return stage_increment(expression.arg(0), expression.arg(1));
        if ((expression.is_atom() || expression.is_compound()) && expression.name() == check_limit_atom) {
            if (expression.arity() < 2) return std::nullopt;  // a value and a limit at least
            return limit_check(expression);
        }
        if (expression.is_compound(ref_to_atom, 1)) return address_of(expression.arg(0));
        // The number is fixed when the code is written, not when it runs, and asking for it may
        // append the name to used_.
        if (expression.is_compound(graph_id_atom, 1)) {
            const auto number = take_name_number(expression.arg(0), used_);
            if (!number) return std::nullopt;
            return Term::integer(*number);
        }
        if (expression.is_atom() || expression.is_compound()) return combined(expression);
        return std::nullopt;
    }

private:
    // value and then make_expr.
    std::optional<Term> expr_value(const Term& expression) const {
        // In Tcl make_expr turns a compound value into one [expr ...] text, so that it can stand
        // as a single argument of a command; in C++ the value is unchanged.
        auto v = value(expression);
        if (!v) return std::nullopt;
        return make_expr(language_, *v);
    }

    std::optional<Term> address_of(const Term& reference) const {
        const auto scalar = make_scalar(language_, reference, used_);
        if (!scalar) return std::nullopt;
        return make_pointer(language_, *scalar);
    }

    std::optional<Term> phase_element(const Term& e) const {
        if (e.is_compound(time_atom, 1) || e.is_compound(ind_time_atom, 1))
            return global_element(language_, ts_atom, e.arg(0));
        if (e.is_compound(dt_atom, 1)) return global_element(language_, dts_atom, e.arg(0));
        if (e.is_atom(cur_step_atom)) return global_element(language_, dts_atom, Term::integer(0));
        if (e.is_atom(cur_phase_atom)) return global_element(language_, ts_atom, Term::integer(0));
        return std::nullopt;
    }

    std::optional<Term> embedded_assignment(const Term& e) const {
        const auto target = make_scalar(language_, e.arg(0), used_);
        if (!target) return std::nullopt;
        const auto v = expr_value(e.arg(1));
        if (!v) return std::nullopt;
        return Term::atom_from_internal(command_substitute(language_, make_assignment(language_, *target, *v)));
    }

    std::optional<Term> graph_point(const Term& e) const {
        const auto v = expr_value(e.arg(1));
        if (!v) return std::nullopt;
        // The Id goes in as it stands, without evaluation, and changes places with the value.
        return call_text(language_, graphpoint_atom, {*v, e.arg(0)});
    }

    std::optional<Term> stop_on_id(const Term& e) const {
        const auto v = expr_value(e.arg(1));
        if (!v) return std::nullopt;
        return call_text(language_, stop_on_id_atom, {e.arg(0), *v});
    }

    std::optional<Term> stage_increment(const Term& base, const Term& incr) const {
        // The base is needed twice: as a value for the sum and as a scalar reference for the call.
        // The five results are checked together below; what the parts bound before a failure is
        // undone by the scope in make_evaluation_routine.
        const auto base_value = value(base);
        const auto base_scalar = make_scalar(language_, base, used_);
        const auto first = address_of(incr.arg(0));
        const auto second = value(incr.arg(1));
        const auto third = expr_value(incr.arg(2));
        if (!base_value || !base_scalar || !first || !second || !third) return std::nullopt;
        const auto call = call_text(language_, stage_incr_atom,
                                    {*base_scalar, *first, *second, *third, incr.arg(3), incr.arg(4), incr.arg(5),
                                     incr.arg(6)});
        if (!call) return std::nullopt;
        return Term::compound(plus_atom, {*base_value, *call});
    }

    std::optional<Term> limit_check(const Term& e) const {
        const unsigned n = e.arity();
        const auto v = expr_value(e.arg(0));
        const auto limit = address_of(e.arg(n - 1));
        if (!v || !limit) return std::nullopt;
        std::vector<Term> args{*v};
        // For check_limit(v, a, b, l), n is 4 and k takes 1 and 2: a and b are copied unevaluated
        // between the value and the address of l. With two arguments the loop does not run. value
        // has already refused fewer than two, so n - 1 is the limit's place and not the value's.
        for (unsigned k = 1; k + 1 < n; ++k) args.push_back(e.arg(k));
        args.push_back(*limit);
        return call_text(language_, check_limit_atom, args);
    }

    std::optional<Term> combined(const Term& e) const {
        std::vector<Term> args;
        // An atom has no arguments and skips the loop, so combine gets its name alone.
        for (unsigned k = 0; k < e.arity(); ++k) {
            auto v = e.is_compound(use_rand_atom, 1) ? seed_operand(e.arg(0)) : operand(e.arg(k));
            if (!v) return std::nullopt;
            args.push_back(*v);
        }
        return combine(language_, e.name(), args);
    }

    // An operand of a function in an expression.  In Tcl an address is a
    // variable's name, which an expression takes only as a string.
    std::optional<Term> operand(const Term& e) const {
        auto v = value(e);
        if (v && language_ == Language::tcl && e.is_compound(ref_to_atom, 1)) return quoted(*v);
        return v;
    }

    // The seed of use_rand, a variable the routine steps: combine/4 makes
    // the address of what is given here, so a reference is given as the
    // variable itself, not its value (in Tcl its name as a string).
    std::optional<Term> seed_operand(const Term& e) const {
        const auto scalar = make_scalar(language_, e, used_);
        // A seed that is no reference is evaluated in the ordinary way.
        if (!scalar) return value(e);
        return language_ == Language::tcl ? quoted(*scalar) : *scalar;
    }

    static Term quoted(const Term& name) { return Term::atom_from_internal("\"" + plain_text(name) + "\""); }

    Language language_;
    // Held by reference, so the list must outlive the evaluator, which make_evaluation_routine
    // uses as a temporary within one statement.
    const Term& used_;
};

}  // namespace

std::optional<Term> make_evaluation_routine(Language language, const Term& expression, const Term& used) {
    TrailScope scope;
    auto value = Evaluator(language, used).value(expression);
    // Without keep, leaving the scope unbinds what the attempt bound, such as names appended to
    // used or index lists closed with [].
    if (value) scope.keep();
    return value;
}

std::optional<Term> make_scalar(Language language, const Term& reference, const Term& used) {
    // A pointer or name without its identifier yet would be written as a
    // variable's number: no reference.
    if (reference.is_compound() && (reference.arg(0).is_var() || (reference.arity() == 3 && reference.arg(1).is_var())))
        return std::nullopt;
    Term base;
    if (reference.is_compound(arr_atom, 3))
        base = make_struct_reference(language, reference.arg(0), reference.arg(1));
    else if (is_global_reference(reference))
        base = reference.arg(0);
    else
        return std::nullopt;
    TrailScope scope;
    const Term& indices = reference.arg(reference.arity() - 1);
    // Closing the open list makes the reference a plain variable. The binding outlasts this call
    // when the scalar is made, so later uses of the same term see [].
    if (indices.is_var()) bind(indices, Term(atoms::nil));
    std::vector<Term> given;
    if (!list_to_vector(indices, given)) return std::nullopt;
    std::vector<Term> values;
    for (const Term& index : given) {
        auto v = make_evaluation_routine(language, index, used);
        if (!v) return std::nullopt;
        values.push_back(*v);
    }
    // The shift to the target's counting comes before make_expr, which in Tcl turns a compound
    // index into text that can no longer be handled as a term. In C++ an index i becomes i-1.
    for (Term& v : values) v = aim_at_array(language, v);
    for (Term& v : values) v = make_expr(language, v);
    auto scalar = make_indexed_reference(language, base, Term::list(values));
    if (scalar) scope.keep();
    return scalar;
}

std::optional<int64_t> take_name_number(const Term& name, const Term& used) {
    const UsedNames taken(used);
    // A name already present gets its number even when the list has no open end.
    if (const int64_t place = taken.place(name)) return place;
    if (!taken.tail().is_var()) return std::nullopt;
    // With [a, b | T] and the name c, the front holds two names, so c gets 3 and T is bound to [c
    // | T2]; T2 is the new open end. Names are added at the end only, so numbers given earlier
    // stay valid.
    const auto place = static_cast<int64_t>(taken.front().size()) + 1;
    bind(taken.tail(), Term::cons(name, Term::var()));
    return place;
}

}  // namespace eng
