/*
 * Runs eight checks over one model level and hands each problem found to the caller as an answer
 * term. A Checking value carries the level, the problem term to unify and the continuation; a
 * check builds a term and passes it to answer(). A true result means the caller has what it wants
 * and goes straight up through the check and the chain of checks, while false asks for the next
 * problem. Lookups bind fresh variables, mostly inside a TrailScope, and their results are read
 * out before the scope closes.
 */
#include "compiler/prebuild_checks.h"

#include <unordered_set>

#include "compiler/build_services.h"
#include "compiler/lookup_conditions.h"
#include "editing/drawing_services.h"
#include "editing/index_meanings.h"
#include "editing/inherited_settings.h"
#include "editing/link_paths.h"
#include "frontend/command_door.h"
#include "model/captions.h"
#include "model/class_catalogue.h"
#include "model/containment.h"
#include "model/drawing_containment.h"
#include "model/graph_reading.h"
#include "model/hosts_and_ghosts.h"
#include "model/link_chains.h"
#include "model/link_vocabulary.h"
#include "model/parameter_kinds.h"
#include "model/submodel_kinds.h"
#include "support/answer_sets.h"
#include "terms/order.h"
#include "terms/unify.h"

namespace eng {

namespace {

const Atom captionless("captionless"), discrete("discrete"), value_outside("value_outside"), pop_only("pop_only"),
    units_a("units"), any_a("any"), function_a("function"), condition_a("condition"), value_a("value"),
    none_a("none"), can_lookup("can_lookup"), root_a("root"), base_a("base"), ind_spec("ind_spec"), a_units("a"),
    n_units("n"), to_a("to"), from_a("from"), unspecified("unspecified"), link_inconsistency("link_inconsistency"),
    no_defining_param("no_defining_param"), no_seed_param("no_seed_param"), misplaced_channel("misplaced_channel"),
    param_in_vm_model("param_in_vm_model"), undefined_units("param_with_undefined_ET_units"),
    lookup_not_allowed("lookup_not_allowed"), missing_boundary_cond("missing_boundary_cond"),
    set_a("set"), log_a("log"), entered_exception("entered_exception");

// One check's view of the level: who asks, what to call per answer.
struct Checking {
    const Term& top;
    Atom level;
    const Term& problem;
    Cont k;

    // True when the caller accepts the answer and the search must stop; false, also when problem
    // does not unify with p, sends the check on to its next candidate.
    bool answer(const Term& p) const {
        return offer([&] { return unify(problem, p); }, k);
    }
};

Term caption(Atom element) { return caption_of(element).value_or(Term::atom(" ")); }

bool of_sort(Atom element, Atom sort) { return is_of_sort(Term(element), Term(sort)); }

// '(none)' at the top of the build, else the level's path from the top.
Term level_path(const Checking& c) {
    if (c.top.deref().is_atom(c.level)) return Term::atom("(none)");
    const Term path = Term::var();
    TrailScope undo;
    if (!abs_path_name(Term(c.level), c.top, path)) return caption(c.level);
    // Read before undo ends: the binding of path goes with the scope, and returning path itself
    // would hand back an unset variable.
    const Term found = path.deref();
    return found;
}

// Components of the level, each once, in the order of the drawing.
std::vector<Atom> components(Atom level) {
    std::vector<Atom> out;
    std::unordered_set<Atom> seen;
    // A repeated element is kept at its first place: contents a, b, a give a, b.
    for (Atom a : drawing_contents(level))
        if (seen.insert(a).second) out.push_back(a);
    return out;
}

bool is_complete(Atom element) { return draws_complete(Term(element)); }

bool unspecified_components(const Checking& c) {
    for (Atom comp : components(c.level)) {
        const Term e(comp);
        if (!appears(e) || of_sort(comp, captionless) || is_ghost(e) || is_complete(comp)) continue;
        const Term path = level_path(c);
        const Term name = caption(comp);
        // These two calls come before the answer is offered, so they take effect even when problem
        // does not unify with it.
        hooks::select_all_in(Term(c.level), Term(base_a));
        safe_tcl_eval(Term::list({Term(set_a), Term(log_a), Term(entered_exception)}));
        if (c.answer(Term::compound(unspecified, {path, name}))) return true;
    }
    return false;
}

bool is_component_of(Atom element, Atom container) {
    for (Atom a : drawing_contents(container))
        if (a == element) return true;
    return false;
}

bool is_part(Atom element, Atom container) {
    const auto up = container_of(element);
    return up && *up == container;
}

bool link_pairs(const Checking& c) {
    const Atom parent = container_of(c.level).value_or(root_a);
    const Term pairs = Term::var();
    std::vector<Term> items;
    {
        TrailScope undo;
        // Having no equivalences is not a problem. The items are copied out here because pairs is
        // unset again when the scope closes.
        if (!has_link_equivalences(Term(c.level), pairs) || !list_to_vector(pairs, items)) return false;
    }
    for (const Term& p : items) {
        const Term pair = p.deref();
        if (!pair.is_compound(atoms::minus, 2) || !pair.arg(0).deref().is_atom() || !pair.arg(1).deref().is_atom())
            continue;
        const auto prev = graph::ends(pair.arg(0).deref().as_atom());
        const auto next = graph::ends(pair.arg(1).deref().as_atom());
        // With A and the level L in the parent, and B and C in L, the arcs A to L and B to C form
        // an entering pair: A is a component of the parent, B a part of L and C a component of L.
        // The arcs C to B and L to A form a leaving pair. When either arc has no ends, both tests
        // are false and the pair is reported.
        const bool enters = prev && next && is_component_of(prev->from, parent) && prev->to == c.level &&
                            is_part(next->from, c.level) && is_component_of(next->to, c.level);
        const bool leaves = prev && next && is_component_of(next->to, parent) && next->from == c.level &&
                            is_part(prev->to, c.level) && is_component_of(prev->from, c.level);
        if (!enters && !leaves && c.answer(Term::compound(link_inconsistency, {pair})))
            return true;
    }
    return false;
}

bool records_without_definer(const Checking& c) {
    if (!by_record(Term(c.level))) return false;
    const Term found = Term::var();
    // The continuation accepts at once, so one definer at any depth is enough to end the search
    // without a problem.
    if (defines_membership(Term(c.level), found, [] { return true; })) return false;
    return c.answer(Term::compound(no_defining_param, {caption(c.level)}));
}

bool population_without_seed(const Checking& c) {
    if (!is_population(Term(c.level))) return false;
    for (Atom comp : components(c.level))
        if (of_sort(comp, value_outside)) return false;
    return c.answer(Term::compound(no_seed_param, {caption(c.level)}));
}

bool misplaced_channels(const Checking& c) {
    if (is_population(Term(c.level))) return false;
    for (Atom comp : components(c.level))
        if (of_sort(comp, pop_only) &&
            c.answer(Term::compound(misplaced_channel, {caption(comp), caption(c.level)})))
            return true;
    return false;
}

bool counts_as_parameter(Atom comp) {
    const Term code = Term::var();
    TrailScope undo;
    if (!is_parameter(Term(comp), code) || !code.deref().is_int()) return false;
    // The code must exceed 1 for a discrete component and 0 for others: code 1 counts for a
    // non-discrete component but not for a discrete one, and code 2 counts for both.
    return code.deref().as_int() > (of_sort(comp, discrete) ? 1 : 0);
}

// The enumerated type that a(E) or n(E) units name, if the units are so.
std::optional<Term> enum_type_of_units(Atom comp) {
    const auto units = graph::class_refinement(comp, units_a);
    if (!units) return std::nullopt;
    const Term u = units->deref();
    if (!u.is_compound(a_units, 1) && !u.is_compound(n_units, 1)) return std::nullopt;
    return u.arg(0).deref();
}

// Whether the type E is visible where the component lies: its own level,
// then every enclosing one.
bool enum_type_visible(Atom comp, const Term& type) {
    const Term where = Term::var();
    const Term types = Term::var();
    TrailScope undo;
    if (!find_all_comps(where, Term(comp)) || !get_all_enum_types(where, types)) return false;
    for (Term l = types.deref(); l.is_cons(); l = l.arg(1).deref()) {
        const Term entry = l.arg(0).deref();
        // An entry matches by its head. Comparing with identical rather than unify binds nothing
        // and keeps an unset variable from matching whatever it meets.
        if (entry.is_cons() && identical(entry.arg(0), type)) return true;
    }
    return false;
}

bool misplaced_parameters(const Checking& c) {
    const Term level(c.level);
    const bool variable = variable_size(level) || from_value(level);
    std::vector<Atom> depth;
    {
        const Term e = Term::var();
        contains(level, e, [&] {
            if (e.deref().is_atom()) depth.push_back(e.deref().as_atom());
            // False asks contains for the next element, so the whole depth is gathered before an
            // answer is offered and the caller's continuation does not run inside this walk.
            return false;
        });
    }
    for (Atom comp : depth) {
        if (!appears(Term(comp)) || !counts_as_parameter(comp)) continue;
        // One parameter can give two answers: this one for the level's size and, if the search
        // goes on, one for its units.
        if (variable && c.answer(Term::compound(param_in_vm_model, {caption(comp), caption(c.level)}))) return true;
        const auto type = enum_type_of_units(comp);
        if (type && !enum_type_visible(comp, *type) &&
            c.answer(Term::compound(undefined_units, {caption(comp), *type, caption(c.level)})))
            return true;
    }
    return false;
}

bool lookup_cond_of_condition(Atom comp) {
    if (!graph::has_class(comp, function_a)) return false;
    const Term host = Term::var();
    TrailScope undo;
    if (!get_host(Term(comp), host) || !host.deref().is_atom() ||
        !graph::has_class(host.deref().as_atom(), condition_a))
        return false;
    const auto value = graph::class_refinement(comp, value_a);
    return value && is_lookup_cond(*value, Term::var());
}

// The first dimension of the level comes through a link that allows no
// lookup: that link.
std::optional<Atom> forbidding_link(Atom level) {
    const Term records = Term::var();
    TrailScope undo;
    if (!list_index_meanings(Term(level), records)) return std::nullopt;
    // The first record alone decides; a level without records, or whose first one has no link,
    // forbids nothing.
    const Term first = records.deref();
    if (!first.is_cons()) return std::nullopt;
    const Term spec = first.arg(0).deref();
    if (!spec.is_compound(ind_spec, 4)) return std::nullopt;
    const Term link = spec.arg(3).deref();
    if (!link.is_atom() || link.is_atom(none_a)) return std::nullopt;
    const Term host = Term::var();
    // Permission needs a host whose can_lookup is the integer 1. A link with no host found, or
    // with the attribute missing or 0, is returned as forbidding.
    if (find_name_host(link, host) && host.deref().is_atom()) {
        const auto allowed = graph::arc_attribute(host.deref().as_atom(), can_lookup);
        if (allowed && allowed->deref().is_int() && allowed->deref().as_int() == 1) return std::nullopt;
    }
    return link.as_atom();
}

bool forbidden_lookups(const Checking& c) {
    for (Atom comp : components(c.level)) {
        if (!lookup_cond_of_condition(comp)) continue;
        // The link depends on the level alone, so two such components give the same answer twice;
        // level_problems folds these into one.
        const auto link = forbidding_link(c.level);
        if (link && c.answer(Term::compound(lookup_not_allowed, {caption(c.level), caption(*link)}))) return true;
    }
    return false;
}

bool units_left_open(const Checking& c) {
    std::vector<Term> open;
    for (Atom comp : components(c.level)) {
        const auto units = graph::class_refinement(comp, units_a);
        if (units && units->deref().is_atom(any_a)) open.push_back(Term(comp));
    }
    if (open.empty()) return false;
    // Sorted by component and turned into captions afterwards, so the captions need not be in
    // alphabetical order and two components with equal captions are both listed.
    sort_terms(open, true);
    std::vector<Term> captions;
    for (const Term& comp : open) captions.push_back(caption(comp.as_atom()));
    return c.answer(Term::compound(missing_boundary_cond, {level_path(c), Term::list(captions)}));
}

}  // namespace

bool check_level_for_reds(const Term& top, const Term& level, const Term& problem, Cont k) {
    const Term& l = level.deref();
    if (!l.is_atom()) return false;
    const Checking c{top, l.as_atom(), problem, k};
    // A check that returns false has no further problem to offer, and the chain moves on to the
    // next; the first true ends it without running the rest. The order here is therefore the order
    // of the answers.
    return unspecified_components(c) || link_pairs(c) || records_without_definer(c) ||
           population_without_seed(c) || misplaced_channels(c) || misplaced_parameters(c) ||
           forbidden_lookups(c) || units_left_open(c);
}

std::vector<Term> level_problems(const Term& top, const Term& level) {
    const Term p = Term::var();
    const Term set = any_setof(p, [&](Cont k) { return check_level_for_reds(top, level, p, k); });
    std::vector<Term> out;
    list_to_vector(set, out);
    return out;
}

bool defines_membership(const Term& model, const Term& component, Cont k) {
    const Term& m = model.deref();
    if (!m.is_atom()) return false;
    for (Atom x : drawing_contents(m.as_atom())) {
        const Term code = Term::var();
        bool kind_two = false;
        {
            // The scope closes before the component is offered, so the continuation does not see
            // the binding of code; just kind_two survives.
            TrailScope undo;
            kind_two = is_parameter(Term(x), code) && code.deref().is_int() && code.deref().as_int() == 2;
        }
        if (kind_two && offer([&] { return unify(component, Term(x)); }, k)) return true;
        // Going down right after the element itself gives depth-first order: for a model holding S
        // and then A, where S holds B and all three are of kind 2, the answers are S, B, A. A true
        // result passes up unchanged through the levels.
        if (defines_membership(Term(x), component, k)) return true;
    }
    return false;
}

}  // namespace eng
