/*
 * Compiles an equation in a made-up context and reads the units, dimensions or first error of its
 * value from the result. Control runs in a fixed order: expand the names, give the destination its
 * dimensions, clear the holder's old parts, compile, then judge the outcome. The stages
 * communicate through shared unbound terms and open lists, which one stage fills and a later one
 * closes or reads. Each of the two stages that can raise has its own trail mark, so an error
 * undoes just that stage's bindings.
 */
#include "dialog/trial_compilation.h"

#include <optional>
#include <vector>

#include "compiler/lookup_conditions.h"
#include "dialog/parameter_expansion.h"
#include "editing/deletion.h"
#include "editing/implicit_functions.h"
#include "editing/session_services.h"
#include "equations/subexpression_rewrite.h"
#include "expressions/collapse_params.h"
#include "expressions/context_paths.h"
#include "expressions/expression_walk.h"
#include "model/graph_reading.h"
#include "model/vocabulary_terms.h"
#include "terms/error.h"

namespace eng {
namespace {

const Atom input_link("input_link"), dim_data("dim_data"), dest("/dest/"), sm("sm"), fm_loop("fm_loop"),
    part_result("part_result"), dummy("dummy"), set_a("set"), loop_a("loop"), var_a("var"), records("records"),
    cond_spec("cond_spec");

// The cells of an open list in front of its tail, and the tail.
std::vector<Term> open_items(const Term& list, Term* tail = nullptr) {
    std::vector<Term> items;
    const Term* cell = &list.deref();
    for (; cell->is_cons(); cell = &cell->arg(1).deref()) items.push_back(cell->arg(0));
    if (tail) *tail = *cell;
    return items;
}

void close_list(const Term& list) {
    Term tail;
    open_items(list, &tail);
    // Closing turns the open list into a proper one and ends its growth, so it must wait until the
    // last entry is in. A list that is closed already is left alone.
    if (tail.is_var()) bind(tail, Term(atoms::nil));
}

Term reversed(const Term& list) {
    std::vector<Term> items = open_items(list);
    return Term::list(std::vector<Term>(items.rbegin(), items.rend()));
}

// The first local definition whose context path still holds a dimension of
// unknown size, as cannot_set_dims(Position, Name); the positions count
// from the innermost entry.
std::optional<Term> unsized_definition(const Term& locals) {
    for (const Term& local : open_items(locals)) {
        const Term& entry = local.deref();
        const Term& source = entry.arg(3).deref();
        if (!source.is_compound(atoms::minus, 2)) continue;
        int64_t position = 0;
        for (const Term& e : open_items(source.arg(1))) {
            // Every path entry counts, not just the loops: in [x, set(_, loop(3,_)), set(_,
            // loop(_,_))] the unknown size is reported at position 3.
            ++position;
            const Term& step = e.deref();
            if (step.is_compound(set_a, 2) && step.arg(1).is_compound(loop_a, 2) && step.arg(1).arg(0).is_var())
                return Term::compound("cannot_set_dims", {Term::integer(position), entry.arg(2)});
        }
    }
    return std::nullopt;
}

// The error a value of these dimensions denotes, if any: an unknown size
// becomes var.
std::optional<Term> dimension_error(const Term& dims) {
    bool list = false, per_record = false;
    for (const Term& size : open_items(dims)) {
        // The size variable itself is bound, so the dims list the caller receives shows var as
        // well: [3,_] becomes [3,var].
        if (size.is_var()) bind(size, Term(var_a));
        list = list || size.is_atom(var_a);
        per_record = per_record || size.is_atom(records);
    }
    // A list outranks records when a value has both.
    if (list) return Term::atom("expr_denotes_list");
    if (per_record) return Term::atom("expr_denotes_per_record_array");
    return std::nullopt;
}

bool is_lookup_condition(const Term& equation) {
    // The scope undoes whatever the test binds, so asking the question leaves the equation as it
    // was.
    TrailScope test;
    return is_lookup_cond(equation, Term::var());
}

// A compile error with the user's names in place of the references.
Term with_names_written(const Term& error) {
    try {
        // A rewrite that yields nothing or raises falls back to the error as it came, so the
        // compile error still reaches the user.
        if (const std::optional<Term> named = replace_subexps(error, collapse_params, Term::var())) return *named;
    } catch (const EngineError&) {
    }
    return error;
}

}  // namespace

void clear_holder_parts(const Term& holder) {
    const std::optional<Atom> h = vocabulary::atom_of(holder);
    if (!h) return;
    for (Atom part : graph::parts(*h)) {
        superfast_delete(Term(part));
        // Windows are closed just for parts whose removal succeeded; a part that stays keeps its
        // windows.
        if (oblitterfry(Term(part)))
            for (const Term& window : hooks::windows_showing(Term(part))) hooks::delete_window(window);
    }
}

bool test_eqn(const Term& equation, const Term& holder, const Term& index_types, const Term& inputs,
              const Term& units, const Term& dims, const Term& used, const Term& error) {
    const Term types = reversed(index_types);
    const Term trial_path = Term::list({Term::compound(
        sm, {Term::var(), Term::var(), Term::var(), Term::compound(fm_loop, {types, types, Term::var(), Term::var()})})});
    // These three are filled during the expansion: the tally tells how many dimensions the
    // destination needs, the path is bound once that number is known, and locals is searched for
    // unknown sizes after the compile.
    const Term dest_tally = Term::var(), dest_path = Term::var(), locals = Term::var();
    const Term destination = Term::compound(
        input_link, {Term::var(), dest_tally, Term(dest), Term::compound(atoms::minus, {Term::var(), dest_path}),
                     Term::var()});
    std::vector<Term> scope = open_items(inputs);
    scope.push_back(destination);

    Term expanded;
    const TrailMark before_expansion = trail().mark();
    try {
        const std::optional<Term> result =
            replace_subexps(equation, expand_params,
                            Term::compound(dim_data, {dest_tally, used, Term::list(scope), locals}));
        if (!result) return false;
        expanded = *result;
    } catch (const EngineError& e) {
        // The undo comes before the unify, since the other order would take back the binding of
        // error too.
        trail().undo_to(before_expansion);
        return unify(error, e.term());
    }
    close_list(used);
    // The destination gets one dimension of unknown size per tally entry;
    // every reference to it made in the expansion shares this path.
    std::vector<Term> sizes;
    for (std::size_t n = open_items(dest_tally).size(); sizes.size() < n;) sizes.push_back(Term::var());
    if (!make_inds_for(Term::list(sizes), Term::var(), dest_path, Term::var())) return false;
    close_list(locals);

    // Placed after the expansion, so an expansion error leaves the holder's parts standing, and
    // before the compile, which hangs new levels below the same holder.
    clear_holder_parts(holder);

    // context ties the two calls below together, and extra carries the loops on to
    // get_dims_from_loops.
    const Term context = Term::var(), extra = Term::var();
    const TrailMark before_compile = trail().mark();
    try {
        const WalkCall call{expanded,
                            holder,
                            Term::list({Term(dest)}),
                            trial_path,
                            Term::var(),
                            Term(atoms::nil),
                            Term(atoms::nil),
                            Term(dummy),
                            Term::var(),
                            units,
                            Term::var(),
                            Term::compound(part_result, {context, Term::var(), Term::var(), Term::var()})};
        if (!make_intermediates(call) || !get_model_and_loops(context, trial_path, extra, Term::var())) return false;
    } catch (const EngineError& e) {
        // The mark was set after the expansion, so used stays bound when the compile raises, while
        // anything the compile bound is released.
        trail().undo_to(before_compile);
        return unify(error, with_names_written(e.term()));
    }

    // The checks run from here in order of precedence and the first that applies is the error
    // reported. This one and the next return with dims unbound.
    if (const std::optional<Term> unsized = unsized_definition(locals)) return unify(error, *unsized);
    if (units.deref().is_atom(cond_spec) && !is_lookup_condition(equation))
        return unify(error, Term::atom("bad_cond_spec_form"));
    const Term found_dims = Term::var();
    if (!get_dims_from_loops(extra, found_dims, Term::var())) return false;
    if (const std::optional<Term> denoted = dimension_error(found_dims))
        return unify(dims, found_dims) && unify(error, *denoted);
    return unify(dims, found_dims);
}

}  // namespace eng
