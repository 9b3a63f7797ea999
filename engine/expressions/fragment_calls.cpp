/*
 * Looks up the fragment function a call names and applies it through a level made in the model for
 * that call. The arguments are walked first, since their combined context decides how many
 * instances the level gets and in which loops the result lies; units, context and value are then
 * read off the result component, and `finish` has the last word. The level is a change to the
 * model, not a binding, so it is removed explicitly when any of these steps fails or raises.
 */
#include "expressions/fragment_calls.h"

#include <vector>

#include "editing/deletion.h"
#include "editing/implicit_functions.h"
#include "editing/model_fragments.h"
#include "editing/parameters.h"
#include "expressions/argument_walk.h"
#include "expressions/context_paths.h"
#include "expressions/path_helpers.h"
#include "support/array_types.h"
#include "terms/error.h"
#include "terms/fact_store.h"
#include "terms/unify.h"

namespace eng {
namespace {

const Atom fragment_expansion("fragment_expansion"), units_a("units"), count_a("count"), equals("=");
const Atom spec_a("multiplication_spec");

// Anything entries_of cannot read as a list counts as having no entries.
std::size_t length_of(const Term& list) {
    const auto entries = entries_of(list);
    return entries ? entries->size() : 0;
}

// The blind level and the parameters' function nodes in it go when the
// application does not succeed.
void remove_level(const Term& level) {
    superfast_delete(level);
    oblitterfry(level);
}

// The call's context, units and value, once its arguments are walked and
// their contexts combined into `combined`.
bool result_of(const WalkCall& call, const FragmentFunction& fragment, const Term& level, const Term& combined,
               const FragmentResult& result) {
    const Term component = Term::var(), section = Term::var();
    if (!with_capt(component, section, level, fragment.result_caption)) return false;
    const Term& s = section.deref();
    // The head of the section must be the level's own submodel entry. It is left out of the
    // context built below, where the loops of this call take its place.
    if (!s.is_cons() || !is_submodel_entry(s.arg(0))) return false;
    const Term declared = Term::var();
    if (!get_av_pair(component, Term::integer(0), Term(units_a), declared)) return false;
    // The declared units split in two: the array sizes become loops of the result, the base
    // becomes the units of the call's value.
    const ArrayLayers layers = analyze_array(declared);
    const Term result_loops = Term::var();
    if (!make_inds_for(Term::list(layers.sizes), Term::var(), result_loops, Term::var())) return false;
    const Term arg_loops = Term::var(), model = Term::var();
    if (!get_model_and_loops(combined, call.context, arg_loops, model)) return false;
    const auto own = entries_of(arg_loops), building = entries_of(call.build_loops);
    const auto inner = entries_of(result_loops), rest = entries_of(s.arg(1));
    if (!own || !building || !inner || !rest) return false;
    // The level needs an instance for each pass of the array-building loops too, so these count
    // along with the arguments' loops. An argument loop of 3 inside a building loop of 4 gives the
    // dimensions 3 and 4. The building loops stay out of the result's context, as they are already
    // open around the call.
    std::vector<Term> counted = *own;
    counted.insert(counted.end(), building->begin(), building->end());
    const Term dims = Term::var();
    if (!get_dims_from_loops(Term::list(counted), dims, Term::var())) return false;
    const Term spec = Term::list({Term::compound(equals, {Term(count_a), dims})});
    if (!add_parameter(level, Term::integer(0), Term(spec_a), spec)) return false;
    // The order is fixed: the arguments' loops, the result's own dimensions, what followed the
    // level's entry, and the model part of the call's context as the tail.
    std::vector<Term> context = *own;
    context.insert(context.end(), inner->begin(), inner->end());
    context.insert(context.end(), rest->begin(), rest->end());
    return unify(result.units, layers.base) && unify(result.context, Term::list(context, model)) &&
           unify(result.value, fragment.result_caption);
}

bool compile_in_level(const WalkCall& call, const FragmentFunction& fragment, const Term& args,
                      const Term& context0, const Term& level, const FragmentResult& result) {
    const Term combined = Term::var(), units = Term::var(), values = Term::var();
    const ArgumentWalk walk{args,     level,         call.targets, call.context, call.path_sub,
                            call.inst_in, call.build_loops, call.phase, call.name_gen, units,
                            result.inst_out, fragment.param_captions, context0, combined, result.makes,
                            result.extras, values};
    // The argument walk binds the intermediates, makes and extras directly; result_of must follow
    // it because it reads the combined context.
    return make_subexps(walk) && result_of(call, fragment, level, combined, result);
}

}  // namespace

std::optional<FragmentFunction> fragment_named(const Term& expr, Atom name, std::size_t n) {
    std::optional<FragmentFunction> exact, other;
    const FragmentFunction f{Term::var(), Term::var(), Term::var(), Term::var()};
    const Term pattern = Term::compound(fragment_expansion, {f.category, f.file, Term(name), f.result_caption,
                                                             f.param_captions});
    // A function with the wrong number of parameters is only remembered, and the search goes on.
    // With facts of 2 and 3 parameters, a call with 3 arguments finds the second, while one with 4
    // raises the error with 2 as the expected number.
    facts().enumerate(pattern, [&] {
        const FragmentFunction found{f.category.deref(), f.file.deref(), f.result_caption.deref(),
                                     f.param_captions.deref()};
        if (length_of(found.param_captions) == n) {
            exact = found;
            return true;
        }
        if (!other) other = found;
        return false;
    });
    if (exact) return exact;
    if (other)
        raise_exception(Term::compound("wrong_no_of_args", {expr, other->category, Term(name),
                                                            Term::integer(static_cast<int64_t>(n)),
                                                            Term::integer(static_cast<int64_t>(
                                                                length_of(other->param_captions)))}));
    return std::nullopt;
}

bool apply_fragment(const WalkCall& call, const FragmentFunction& fragment, const Term& args, const Term& context0,
                    FunctionRef<bool(const FragmentResult& result)> finish) {
    const Term made = Term::var();
    if (!make_blind_level(call.comp, fragment.file, made)) return false;
    // Held without the variable around it, so that the removal below does not depend on that
    // binding.
    const Term level = made.deref();
    bool compiled = false;
    try {
        const FragmentResult result;
        // `finish` runs inside the try, so its refusal or exception removes the level just as a
        // failed compile does.
        compiled = compile_in_level(call, fragment, args, context0, level, result) && finish(result);
    } catch (...) {
        // Whatever ended the application, the engine's own error or memory
        // run short, the level made for it goes.
        remove_level(level);
        throw;
    }
    if (!compiled) remove_level(level);
    return compiled;
}

}  // namespace eng
