/*
 * Turns one-argument forms that ask about the running model into values of the generated program.
 * The dispatcher at the end picks a branch by name; the branch builds a value term, its unit or
 * type and the list of what it waits for, and leaves through property, which hands them to
 * walk_result. The two positional forms first gather loop or instance indices with their types
 * into an IndexList and then pick one by counting from the inside. A form that is not recognised
 * gives not_taken, one that does not fit its surroundings gives failed, and a bad argument raises
 * an error term.
 */
#include "expressions/model_properties.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "equations/units.h"
#include "expressions/context_paths.h"
#include "expressions/name_positions.h"
#include "expressions/number_literals.h"
#include "expressions/operand_types.h"
#include "expressions/path_helpers.h"
#include "terms/error.h"
#include "terms/lists.h"
#include "terms/unify.h"

namespace eng {

namespace {

const Atom channel_is("channel_is"), is_new_instance("is_new_instance"), keep("keep"), place_in("place_in"),
    index_a("index"), param("param"), arr("arr"), channel_id("channelId"), vm_loop("vm_loop"), phase_a("phase"),
    on_reset("on_reset"), on_step("on_step"), time_a("time"), dt("dt"), dummy("dummy"), boolean("boolean"),
    int_a("int"), set("set"), loop("loop"), glob("glob"), values_from_base("values_from_base");

// By the time this is called the form has been recognised, so false maps to failed and not to
// not_taken.
RuleOutcome outcome(bool succeeded) { return succeeded ? RuleOutcome::succeeded : RuleOutcome::failed; }

// Every property is read where the expression is evaluated.
RuleOutcome property(const WalkCall& call, const Term& units, const Term& extra, const Term& value) {
    return outcome(walk_result(call, units, call.inst_in, call.context, Term(atoms::nil), extra, value));
}

RuleOutcome compile_channel_is(const WalkCall& call, const Term& channel) {
    const Term& c = channel.deref();
    // An unbound argument raises here too, since the parts of the reference are read without
    // further checks below.
    if (!c.is_compound(param, 5) || !c.arg(0).is_compound(arr, 3))
        raise_exception(Term::compound("needs_channel_parameter", {channel}));
    // Each reading of a reference binds loop variables of its own.
    const Term ref = copy_term(c);
    const Term& loops = ref.deref().arg(2);
    // The look-up may add the name to the shared open list: with names [a, b|_], asking for c
    // binds the tail and gives 3. It runs before the loops are matched, so the name can have been
    // added even when the form then fails.
    const auto number = name_position(call.name_gen, ref.deref().arg(0).arg(1));
    const Term pointer = Term::var();
    // The tail match comes before pointer_from, which reads the same copied loops and so sees the
    // bindings the match made.
    if (!number || !unify_some_tail(call.context, loops) || !pointer_from(loops, pointer)) return RuleOutcome::failed;
    const Term value = Term::compound(
        "==", {Term::compound(arr, {pointer, Term(channel_id), Term(atoms::nil)}), Term::integer(*number)});
    return property(call, Term(boolean), Term::list({Term(on_reset)}), value);
}

RuleOutcome compile_is_new_instance(const WalkCall& call) {
    // This phase test stands only when the search below finds no population loop in the context.
    Term value = Term::compound("<=", {Term(phase_a), Term::integer(0)});
    // The head of the context is its innermost entry, so the first match is the wanted loop and
    // ends the search.
    for (Term p = call.context.deref(); p.is_cons(); p = p.arg(1).deref()) {
        if (!is_submodel_entry(p.arg(0), vm_loop, 4)) continue;
        value = Term::compound(is_new_instance, {p.arg(0).deref().arg(2)});
        break;
    }
    return property(call, Term(boolean), Term::list({Term(on_step)}), value);
}

// The name is Word in any letter case (Word in lower case).
bool named_in_any_case(Atom name, std::string_view word) {
    // Only the name's letters are lowered, so a word containing a capital could never match. For
    // "DT" and "dt", D (68) becomes 68 + 32 = 100, which is d.
    const std::string& text = name.text();
    if (text.size() != word.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i] >= 'A' && text[i] <= 'Z' ? static_cast<char>(text[i] + 32) : text[i];
        if (c != word[i]) return false;
    }
    return true;
}

// time(K) and dt(K): the time or time step of phase K, 0 or '' meaning the
// walk's own phase.
RuleOutcome compile_clock(const WalkCall& call, const Term& form, Atom name) {
    // The phase sets the largest K allowed. Phase 3 gives a bound of 3, while phase 0 or a
    // negative one gives 1, so time(1) can be asked for there. A phase that is neither dummy nor
    // an integer fails the form.
    const Term& phase = call.phase.deref();
    int64_t bound;
    if (phase.is_atom(dummy))
        bound = 7;
    else if (phase.is_int())
        bound = std::max<int64_t>(1, phase.as_int());
    else
        return RuleOutcome::failed;
    // In phase 3, time(0) becomes time(3), time(2) stays as it is, and time(4) raises
    // bad_index_number(4, time, 3). A negative K fits neither case and raises as well.
    const Term& k = form.arg(0).deref();
    Term ph;
    if ((k.is_int() && k.as_int() == 0) || k.is_atom(atoms::empty))
        ph = phase;
    else if (k.is_int() && k.as_int() >= 0 && k.as_int() <= bound)
        ph = k;
    else
        raise_exception(Term::compound("bad_index_number", {k, Term(form.name()), Term::integer(bound)}));
    const Term units = Term::var();
    if (!remove_physical_units_if_disabled(call.comp, Term(default_tick_is()), units)) return RuleOutcome::failed;
    return property(call, units, Term::list({Term(time_a)}), Term::compound(name, {ph}));
}

// The two vectors grow in pairs and must stay equally long, because compile_position uses one
// offset for both.
struct IndexList {
    std::vector<Term> indices;  // outermost first
    std::vector<Term> types;    // the type of each
};

// The indices of the array-building loops, each in the type of the values
// it runs over.
IndexList element_indices(const Term& build_loops) {
    // Loops that cannot be listed give an empty result, which makes any integer K out of range
    // later.
    IndexList list;
    const auto entries = entries_of(build_loops);
    if (!entries) return list;
    for (auto it = entries->rbegin(); it != entries->rend(); ++it) {
        const Term& e = it->deref();
        // Entries of another shape are skipped and take no number, so K counts loops and not
        // entries.
        if (!e.is_compound(set, 2) || !e.arg(1).is_compound(loop, 2)) continue;
        const Term type = Term::var();
        members_of_type(e.arg(1).arg(1).deref(), type);
        list.indices.push_back(e.arg(0));
        list.types.push_back(type);
    }
    return list;
}

// The instance indices of the context's entries, outermost entry first.
// An index its entry gives no type for (a population's instance number)
// counts as an int.
IndexList instance_indices(const Term& context) {
    IndexList list;
    const auto entries = entries_of(context);
    if (!entries) return list;
    for (auto it = entries->rbegin(); it != entries->rend(); ++it) {
        const Term indices = Term::var(), types = Term::var();
        if (!indices_for(*it, indices, types)) continue;
        std::vector<Term> is, ts;
        list_to_vector(indices, is);
        list_to_vector(types, ts);
        // Only the entries are reversed; the indices inside one entry keep their listed order.
        for (std::size_t i = 0; i < is.size(); ++i) {
            list.indices.push_back(is[i]);
            list.types.push_back(i < ts.size() ? ts[i] : Term(int_a));
        }
    }
    return list;
}

// place_in(K) and index(K): the K-th index of the list, innermost first.
RuleOutcome compile_position(const WalkCall& call, const Term& form) {
    IndexList list;
    if (form.name() == place_in) {
        list = element_indices(call.build_loops);
    } else {
        list = instance_indices(call.context);
        // Only index claims the path substitution, and it does so before K is checked, so a
        // conflicting path fails the form even when K is also wrong.
        if (!unify(call.path_sub, Term::compound(values_from_base, {Term::var()}))) return RuleOutcome::failed;
    }
    const Term& k = form.arg(0).deref();
    // The 32 only fills the error term; the limit that applies is the count tested next.
    if (!k.is_int()) raise_exception(Term::compound("bad_index_number", {k, Term(index_a), Term::integer(32)}));
    const auto count = static_cast<int64_t>(list.indices.size());
    if (k.as_int() < 1 || k.as_int() > count)
        raise_exception(Term::compound("index_number_out_of_range", {k, Term::integer(count)}));
    // The list is outermost first but K counts from the inside: of three indices, K = 1 gives
    // offset 2 and K = 3 gives offset 0. The range test above keeps the subtraction within the
    // vector.
    const auto at = static_cast<std::size_t>(count - k.as_int());
    const Term& index = list.indices[at];
    // The index of a loop over open membership has no name yet.
    if (index.is_var() && !unify(index, Term::compound(glob, {Term::var(), Term::var()}))) return RuleOutcome::failed;
    const Term& type = list.types[at];
    // Boolean indices 1 and 2 become the values 0 and 1.
    const Term value = type.deref().is_atom(boolean) ? Term::compound("-", {index, Term::integer(1)}) : index;
    return property(call, type, Term(atoms::nil), value);
}

}  // namespace

RuleOutcome compile_model_property(const WalkCall& call) {
    const Term& e = call.expr.deref();
    if (!e.is_compound() || e.arity() != 1) return RuleOutcome::not_taken;
    const Atom name = e.name();
    if (name == channel_is) return compile_channel_is(call, e.arg(0));
    if (name == is_new_instance) return compile_is_new_instance(call);
    if (named_in_any_case(name, "time")) return compile_clock(call, e, time_a);
    if (named_in_any_case(name, "dt")) return compile_clock(call, e, dt);
    // The argument goes out as written, and the fresh variable leaves its units for the user of
    // the value to settle.
    if (name == keep) return property(call, Term::var(), Term(atoms::nil), e.arg(0));
    if (name == place_in || name == index_a) return compile_position(call, e);
    return RuleOutcome::not_taken;
}

}  // namespace eng
