/*
 * Runs the arguments through two passes. The forward pass picks the node for each argument and
 * walks it, handing the intermediates list left by one walk to the next. The backward pass folds
 * the argument contexts into one, and just before a fragment's argument is folded it gives its
 * outer loops to the formal parameter. A record per argument carries the walk's variables from the
 * first pass to the second. The caller's output terms are unified only after both passes, inside a
 * trail scope that is kept on success alone.
 */
#include "expressions/argument_walk.h"

#include <optional>
#include <vector>

#include "editing/implicit_functions.h"
#include "editing/parameters.h"
#include "expressions/context_algebra.h"
#include "expressions/context_paths.h"
#include "editing/border_services.h"
#include "expressions/expression_walk.h"
#include "expressions/path_helpers.h"
#include "support/array_types.h"
#include "terms/error.h"
#include "terms/lists.h"
#include "terms/unify.h"

namespace eng {
namespace {

const Atom part_result("part_result"), formal_parameter("formal_parameter");
const Atom units_a("units"), value_a("value"), dims_a("dims");

// One argument after its walk.
struct Walked {
    // Set when a caption was given; the second pass binds only such arguments to a parameter.
    bool fragment = false;
    Term parameter = Term::var();  // the formal parameter component
    Term node;       // the node the argument was walked for
    Term units = Term::var();
    Term context = Term::var();
    Term makes = Term::var();
    Term extras = Term::var();
    Term value = Term::var();
};

// The node an argument is walked for: the owner, or a new function node of
// the owner's part that bears the parameter's caption.
bool node_for(const ArgumentWalk& walk, const Term& spec, Walked& w) {
    // An unbound caption marks an argument of an ordinary call, which is walked for the owner
    // itself.
    if (spec.is_var()) {
        w.node = walk.owner;
        return true;
    }
    w.fragment = true;
    if (!with_capt(w.parameter, Term::var(), walk.owner, spec)) raise_exception(Term::atom("input_name_deref_fail"));
    w.node = Term::var();
    return add_implicit_function(w.parameter, w.node);
}

bool walk_argument(const ArgumentWalk& walk, const Term& arg, const Term& inst_in, const Term& inst_out, Walked& w) {
    // The result term is built from the record's own unbound variables, so a walk that unifies it
    // fills context, makes, extras and value in place.
    const Term result = Term::compound(part_result, {w.context, w.makes, w.extras, w.value});
    return make_intermediates(WalkCall{arg, w.node, walk.targets, walk.path, walk.path_info, inst_in,
                                       walk.element_loops, walk.phase, walk.name_gen, w.units, inst_out, result});
}

// The parameter takes as many of the argument's outermost loops as it has
// dimensions; the rest stay in the argument's context, which becomes that
// rest followed by its submodel chain.
bool bind_to_parameter(const ArgumentWalk& walk, Walked& w) {
    const Term declared = Term::var();
    if (!get_av_pair(w.parameter, Term::integer(0), Term(units_a), declared)) return false;
    // Only the number of declared dimensions is used here; the sizes themselves come from the
    // argument's loops below.
    const std::size_t wanted = analyze_array(declared).sizes.size();
    const Term loops = Term::var(), chain = Term::var();
    if (!get_model_and_loops(w.context, walk.path, loops, chain)) return false;
    const auto entries = entries_of(loops);
    if (!entries) return false;
    // This test must precede the subtraction below, which is unsigned and would wrap around with
    // too few loops.
    if (entries->size() < wanted) raise_exception(Term::atom("fragment_arg_needs_more_dims"));
    // Loops are listed innermost first, so the outermost are at the tail. With loops [a, b, c] and
    // a parameter of one dimension, kept is 2: a and b stay with the argument and c becomes the
    // parameter's dimension.
    const std::size_t kept = entries->size() - wanted;
    const std::vector<Term> inner(entries->begin(), entries->begin() + static_cast<std::ptrdiff_t>(kept));
    const std::vector<Term> outer(entries->begin() + static_cast<std::ptrdiff_t>(kept), entries->end());
    const Term dims = Term::var();
    if (!get_dims_from_loops(Term::list(outer), dims, Term::var())) return false;
    // The recorded type joins the argument's units to the dimensions just taken; w.units itself
    // stays the units without those dimensions, and that is what the caller gets.
    const std::optional<Term> type = build_array(w.units, dims);
    if (!type) return false;
    const Term inner_loops = Term::list(inner);
    const Term zero = Term::integer(0);
    const Term marker = Term::compound(formal_parameter, {inner_loops, walk.element_loops});
    if (!add_parameter(w.node, zero, Term(value_a), marker) ||
        !add_parameter(w.node, zero, Term(units_a), *type))
        return false;
    hooks::spread_colour(w.parameter, Term(dims_a));
    // The loops taken by the parameter leave the context here, before make_subexps combines it, so
    // they do not become loops of the call.
    w.context = Term::list(inner, chain);
    return true;
}

// A list the caller gave, or n fresh variables for an unbound one.
std::optional<std::vector<Term>> given_or_fresh(const Term& list, std::size_t n) {
    if (list.is_var()) {
        std::vector<Term> fresh;
        for (std::size_t i = 0; i < n; ++i) fresh.push_back(Term::var());
        return fresh;
    }
    auto entries = entries_of(list);
    // A given list must match the argument count exactly, since captions are paired with arguments
    // by position.
    if (!entries || entries->size() != n) return std::nullopt;
    return entries;
}

}  // namespace

bool make_subexps(const ArgumentWalk& walk) {
    const auto args = entries_of(walk.args);
    if (!args) return false;
    const auto specs = given_or_fresh(walk.specs, args->size());
    if (!specs) return false;
    // Undoes the bindings on every early return; only the keep() at the end lets them stand.
    TrailScope undo;
    if (!unify(walk.specs, Term::list(*specs))) return false;
    std::vector<Walked> walked(args->size());
    Term inst = walk.inst_in;
    for (std::size_t i = 0; i < args->size(); ++i) {
        const Term next = Term::var();
        if (!node_for(walk, (*specs)[i], walked[i]) || !walk_argument(walk, (*args)[i], inst, next, walked[i]))
            return false;
        // Each walk starts from the list the previous one produced, so intermediates made for an
        // earlier argument are known to the later ones.
        inst = next;
    }
    Term combined = walk.context0;
    std::vector<Term> makes, extras, units, values;
    // Going from the last argument back, the combined context starts as context0 and stays so when
    // there are no arguments. The test decrements i after comparing, which lets the unsigned
    // counter stop at zero.
    for (std::size_t i = args->size(); i-- > 0;) {
        Walked& w = walked[i];
        if (w.fragment && !bind_to_parameter(walk, w)) return false;
        const Term next = Term::var();
        if (!combine_contexts(w.context, combined, walk.path, next)) {
            // The error names the arguments from this one on: if the second of three does not fit,
            // Rest holds the second and third.
            const std::vector<Term> rest(args->begin() + static_cast<std::ptrdiff_t>(i), args->end());
            raise_exception(Term::compound("cannot_combine_argument_dimensions", {Term::list(rest)}));
        }
        combined = next;
        makes.push_back(w.makes);
        extras.push_back(w.extras);
    }
    // Units and values are gathered in a separate forward loop because they must match the call
    // order, while makes and extras were pushed in reverse.
    for (const Walked& w : walked) {
        units.push_back(w.units);
        values.push_back(w.value);
    }
    if (!unify(walk.inst_out, inst) || !unify(walk.context, combined) ||
        !unify(walk.makes, append_lists(Term::list(makes))) || !unify(walk.extras, append_lists(Term::list(extras))) ||
        !unify(walk.units, Term::list(units)) || !unify(walk.values, Term::list(values)))
        return false;
    undo.keep();
    return true;
}

}  // namespace eng
