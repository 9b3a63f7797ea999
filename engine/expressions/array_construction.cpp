/*
 * Compiles an array-building form by reducing it to one element expression inside one new loop.
 * The form is first turned into a Construction: element, size, loop entry, and the intermediates
 * and build loops to start from. The element is then walked with that state, and the new loop is
 * added outside the loops the element brought. The value passed on is the element's own; the array
 * exists only as the extra loop in its context. A size computed in the program is walked before
 * the element, so its intermediates come first.
 */
#include "expressions/array_construction.h"

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "equations/value_types.h"
#include "expressions/context_paths.h"
#include "expressions/operand_types.h"
#include "support/arithmetic.h"
#include "terms/error.h"
#include "terms/lists.h"
#include "terms/unify.h"

namespace eng {

namespace {

const Atom makearray("makearray"), soloarr("soloarr"), const_int("const_int");

// What the element is compiled with: its expression, the loop around it,
// and the intermediates and build loops it starts from.
struct Construction {
    Term element;
    Term size;
    Term entry;
    Term inst_in;
    Term build_loops;
    // Nil for a constant size; otherwise it is appended to the element's own prerequisites.
    Term size_extra;  // what a size computed in the program waits for
};

// A size written as an integral number, evaluated; an evaluation error
// means the size is no constant.
std::optional<Term> constant_size(const Term& size_expr) {
    // Integral reals count too: 3.0 gives 3, while 2.5, like an infinite value, gives no constant
    // and sends the expression on to be compiled as a computed size.
    Term value;
    try {
        value = evaluate(size_expr);
    } catch (const EngineError&) {
        return std::nullopt;
    }
    if (value.is_int()) return value;
    const double d = value.as_float();
    if (!std::isfinite(d) || d != std::nearbyint(d)) return std::nullopt;
    return Term::integer(static_cast<int64_t>(d));
}

// Counts list cells up to the first tail that is not one, so an unbound or nil list gives 0.
std::size_t list_length(const Term& list) {
    std::size_t n = 0;
    for (Term l = list.deref(); l.is_cons(); l = l.arg(1).deref()) ++n;
    return n;
}

[[noreturn]] void bad_index_number(const Term& size_expr) {
    raise_exception(Term::compound("bad_index_number", {size_expr, Term(makearray), Term::integer(16777215)}));
}

// makearray and soloarr: a constant size, or a plain value computed in
// the program whose type serves as an index.
Construction built_form(const WalkCall& call, const Term& element, const Term& size_expr) {
    Term size, index_type = Term(const_int), inst = call.inst_in, size_extra = Term(atoms::nil);
    if (const auto n = constant_size(size_expr)) {
        size = *n;
    } else {
        const Term units = Term::var(), inst_out = Term::var(), result = Term::var();
        // The size is walked in the caller's context with a target list and path substitution of
        // its own, so nothing is bound in those of the element.
        const WalkCall sized{size_expr, call.comp,  Term::list({Term::atom("dum")}), call.context,
                             Term::var(), call.inst_in, call.build_loops, call.phase,
                             call.name_gen, units, inst_out, result};
        const Term nil(atoms::nil);
        size = Term::var();
        size_extra = Term::var();
        if (!make_intermediates(sized) ||
            !unify(result, Term::compound("part_result", {nil, nil, size_extra, size})) ||
            !promote_unit(units, Term(const_int)))
            bad_index_number(size_expr);
        index_type = units;
        // The element must start from the list the size's walk left, or intermediates made for the
        // size would be lost.
        inst = inst_out;
    }
    // The number is the count of build loops already around this one, which keeps nested indices
    // apart: an outermost form gets arraybuild0 and one directly inside it arraybuild1.
    const std::string name = "arraybuild" + std::to_string(list_length(call.build_loops));
    const Term entry = Term::compound(
        "set", {Term::compound("glob", {Term::atom_from_internal(name), Term::var()}), Term::compound("loop", {size, index_type})});
    // The new loop goes in front, so the element's walk finds the nearest enclosing build loop
    // first.
    return {element, size, entry, inst, Term::cons(entry, call.build_loops), size_extra};
}

// A list of expressions: the element chosen by position over a fresh index.
std::optional<Construction> list_form(const WalkCall& call) {
    std::vector<Term> items;
    if (!list_to_vector(call.expr, items) || items.empty()) return std::nullopt;
    const Term index = Term::var(), element = Term::var();
    // The whole list becomes a choice by the index variable, and the same variable heads the loop
    // entry below; a list of three items loops with size 3.
    if (!make_choose_form(call.expr, Term::compound("keep", {index}), Term::integer(1), element))
        return std::nullopt;
    const Term size = Term::integer(static_cast<int64_t>(items.size()));
    const Term entry = Term::compound("set", {index, Term::compound("loop", {size, Term(const_int)})});
    // The build loops are passed on unchanged, unlike in built_form: this loop is not entered
    // among them.
    return Construction{element, size, entry, call.inst_in, call.build_loops, Term(atoms::nil)};
}

// Anything that is neither makearray/2 nor soloarr/1 is tried as a list, and list_form declines
// what is not one.
std::optional<Construction> construction(const WalkCall& call) {
    const Term& e = call.expr.deref();
    if (e.is_compound(makearray, 2)) return built_form(call, e.arg(0), e.arg(1));
    if (e.is_compound(soloarr, 1)) return built_form(call, e.arg(0), Term::integer(1));
    return list_form(call);
}

}  // namespace

RuleOutcome refuse_makearray_arity(const WalkCall& call) {
    const Term& e = call.expr.deref();
    // A bare atom makearray is caught as well, with arity 0; the two-argument form is left to
    // compile_array_construction.
    if (!(e.is_compound() || e.is_atom()) || e.name() != makearray || e.arity() == 2) return RuleOutcome::not_taken;
    raise_exception(Term::compound("wrong_no_of_args", {e, Term::compound("-", {Term::atom("built"), Term::atom("in")}),
                                                        Term(makearray), Term::integer(e.arity()), Term::integer(2)}));
}

RuleOutcome compile_array_construction(const WalkCall& call) {
    const auto form = construction(call);
    if (!form) return RuleOutcome::not_taken;
    // A constant size must exceed 1, so makearray(A, 1) raises, and so does a one-item list that
    // reaches this rule; soloarr is the form that may have size 1. A computed size is not a number
    // yet and passes unchecked.
    const Term& size = form->size.deref();
    if (size.is_number() && !(size.is_int() ? size.as_int() > 1 : size.as_float() > 1) &&
        !call.expr.deref().is_compound(soloarr, 1))
        raise_exception(Term::compound("bad_array_size", {call.expr, form->size}));
    const Term units = Term::var(), inst_out = Term::var(), result = Term::var();
    // A copy of the call with fresh outputs, so the element's results can be altered before they
    // are unified with the caller's.
    WalkCall element = with_expression(call, form->element);
    element.inst_in = form->inst_in;
    element.build_loops = form->build_loops;
    element.units = units;
    element.inst_out = inst_out;
    element.result = result;
    if (!make_intermediates(element)) return RuleOutcome::failed;
    const Term r = result.deref();
    const Term loops = Term::var(), model = Term::var();
    // The submodel part is split off first, because the new loop has to go between the element's
    // loops and that part.
    if (!get_model_and_loops(r.arg(0), call.context, loops, model)) return RuleOutcome::failed;
    std::vector<Term> context;
    if (!list_to_vector(loops, context)) return RuleOutcome::failed;
    // Appending makes this loop the outermost. For makearray(makearray(A, 2), 3) with a scalar A,
    // the inner form yields the loop of 2 and the outer one adds the loop of 3 after it.
    context.push_back(form->entry);
    const Term value_context = Term::list(context, model);
    const Term extra = append_lists(Term::list({r.arg(2), form->size_extra}));
    return walk_result(call, units, inst_out, value_context, r.arg(1), extra, r.arg(3)) ? RuleOutcome::succeeded
                                                                                        : RuleOutcome::failed;
}

}  // namespace eng
