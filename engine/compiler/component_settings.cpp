/*
 * Reads the settings stored on a node and turns them into the units, input terms, bounds and
 * default values that instantiation works with. Array types are split into a base and sizes, the
 * sizes are resolved from the node, and unit conversion then looks at the bases alone. Results
 * leave by unification, so an argument that is already bound acts as a check on the result.
 */
#include "compiler/component_settings.h"

#include <optional>

#include "compiler/equation_references.h"
#include "editing/input_links.h"
#include "editing/parameters.h"
#include "equations/dimension_specs.h"
#include "equations/units.h"
#include "model/captions.h"
#include "model/node_vocabulary.h"
#include "support/array_types.h"
#include "terms/unify.h"

namespace eng {

namespace {

const Atom of("of");
const Atom units_key("units");
const Atom min_val("min_val");
const Atom max_val("max_val");
const Atom value_key("value");
const Atom empty("");
const Atom int_("int");
const Atom boolean("boolean");
const Atom a_name("a");
const Atom use_param_state("use_param_state");
const Atom input("input");
const Atom input_pair("input_pair");
const Atom ids("ids");
const Atom id("id");
const Atom input_link("input_link");
const Atom sofar("sofar");
const Atom use_sofar("use_sofar");
const Atom max_name("max");
const Atom min_name("min");
const Atom sub_name("sub");

// The first stored value of a class refinement, or nothing.
std::optional<Term> first_refinement(const Term& node, Atom key) {
    const Term value = Term::var();
    TrailScope undo;
    if (!has_class_refinement(node, Term::compound(of, {Term(key), value}))) return std::nullopt;
    // The value is copied into the result before the scope undoes the lookup's binding.
    return value.deref();
}

// The first value of a bound other than '', or nothing.
std::optional<Term> bound_of(const Term& node, Atom key) {
    std::optional<Term> found;
    const Term value = Term::var();
    has_class_refinement(node, Term::compound(of, {Term(key), value}), [&] {
        // Returning false moves on to the next stored value, so a skipped one does not hide a
        // usable bound behind it.
        if (value.deref().is_atom(empty)) return false;
        found = value.deref();
        return true;
    });
    return found;
}

// An arc without a name host counts as not using it, and the scope drops the host binding either
// way.
bool uses_sofar(const Term& arc) {
    const Term host = Term::var();
    TrailScope undo;
    return find_name_host(arc, host) && get_av_pair(host, Term::integer(2), Term(use_sofar), Term::integer(1));
}

// The midpoint of two numeric bounds: truncated toward zero for int units,
// a float otherwise.  Empty when a bound is no number, or not an integer
// under int units.
std::optional<Term> midpoint(const Term& lo, const Term& hi, const Term& units) {
    const Term l = lo.deref(), h = hi.deref();
    if (units.deref().is_atom(int_)) {
        // Under int units a float bound gives no midpoint, even a whole one such as 2.0. Bounds 0
        // and 5 give 2, and -5 and 0 give -2; with other units 0 and 5 give 2.5.
        if (!l.is_int() || !h.is_int()) return std::nullopt;
        return Term::integer((l.as_int() + h.as_int()) / 2);
    }
    if (!l.is_number() || !h.is_number()) return std::nullopt;
    const auto number = [](const Term& t) { return t.is_int() ? double(t.as_int()) : t.as_float(); };
    return Term::flt((number(l) + number(h)) / 2);
}

}  // namespace

bool get_units(const Term& node, const Term& units, const Term& dims) {
    const ArrayLayers layers = analyze_array(first_refinement(node, units_key).value_or(Term::integer(1)));
    TrailScope undo;
    // The dimensions are bound before the units are compared, so the scope is needed to release
    // them when the units do not match.
    if (!get_actual_sizes(node, Term::list(layers.sizes), Quoting::bare, Term::var(), dims, Term::var())) return false;
    if (!unify(units, layers.base)) return false;
    undo.keep();
    return true;
}

bool try_conversion(const Term& value, const Term& from, const Term& to, const Term& out) {
    // The source alone is mapped to 1; an int target reaches the conversion as it is.
    const Term source = from.deref().is_atom(int_) ? Term::integer(1) : from;
    // Without a conversion the value goes on unchanged, so units that do not match are no failure
    // here.
    const std::optional<Term> converted = get_conversion(value, source, to);
    return unify(out, converted ? *converted : value);
}

bool generate_input_pair(const Term& node, const Term& kind, const Term& pair, Cont k) {
    const Term source = Term::var(), relation = Term::var(), arc = Term::var(), location = Term::var();
    const Term texts = Term::var(), name = Term::var(), source_type = Term::var(), use_type = Term::var();
    // The link is a template: its variables are filled by each link found, and the inner function
    // reads them from there.
    const Term link_id = Term::compound(id, {arc, Term::var(), location});
    const Term link = Term::compound(input_link, {link_id, texts, name, source_type, use_type});
    return get_all_links(node, kind, Term::compound(ids, {source, relation}), link, [&] {
        return offer(
            [&] {
                // A link with no parameter name needs compound role texts to take one from;
                // otherwise it yields no pair.
                if (name.is_var() && !(texts.deref().is_compound() && unify(name, texts.deref().arg(0))))
                    return false;
                const ArrayLayers source_layers = analyze_array(source_type);
                // The resolved sizes go to throwaway variables. The call serves as a test, so a
                // source array whose sizes cannot be resolved yields no pair.
                if (!get_actual_sizes(node, Term::list(source_layers.sizes), Quoting::bare, Term::var(), Term::var(),
                                      Term::var()))
                    return false;
                const ArrayLayers use_layers = analyze_array(use_type);
                // One variable stands in the input term and in the pair's third field, so binding
                // the pair's target later also completes the term, inside any conversion or sofar
                // around it.
                const Term target = Term::var();
                const Term term0 = Term::compound(input, {location, target, relation, use_type});
                const Term term1 = Term::var();
                // The result can be ignored because the output is a fresh variable, which the
                // unification cannot refuse.
                try_conversion(term0, source_layers.base, use_layers.base, term1);
                const Term used = uses_sofar(arc) ? Term::compound(sofar, {term1}) : term1.deref();
                return unify(pair, Term::compound(input_pair, {name, source, target, used}));
            },
            k);
    });
}

// The lower bound is applied first and the upper one around it: bounds 0 and 10 give min(10,
// max(0, Expr)). If the bounds cross, as with 5 and 3, the upper one wins and the value is 3.
bool apply_minmax(const Term& node, const Term& expr, const Term& out) {
    Term result = expr;
    if (const auto lo = bound_of(node, min_val)) result = Term::compound(max_name, {*lo, result});
    if (const auto hi = bound_of(node, max_val)) result = Term::compound(min_name, {*hi, result});
    return unify(out, result);
}

bool choose_default_value(const Term& node, const Term& units, const Term& kind, const Term& default_value) {
    const Term k = kind.deref();
    // Kind 2 is settled before the stored value is looked at, so an equation on such a node has no
    // effect here.
    if (k.is_int() && k.as_int() == 2) return unify(default_value, Term(use_param_state));
    // The node's own equation, rewritten with no inputs, fragments or
    // patterns: tables, channel functions and macros unfold, names stay.
    if (const auto stored = first_refinement(node, value_key)) {
        const Term no_context = Term::compound(sub_name, {Term(atoms::nil), Term(atoms::nil), Term(atoms::nil)});
        const auto rewritten = resolve_references(*stored, no_context);
        // A stored value that cannot be rewritten fails the choice; the defaults below are for
        // nodes that store none.
        return rewritten && unify(default_value, rewritten->result);
    }
    const Term u = units.deref();
    if (u.is_compound(a_name, 1)) return unify(default_value, Term::integer(1));
    if (u.is_atom(boolean)) return unify(default_value, Term::integer(0));
    const auto lo = first_refinement(node, min_val), hi = first_refinement(node, max_val);
    // One bound is not enough, since the midpoint needs both.
    if (!lo || !hi) return false;
    const std::optional<Term> mid = midpoint(*lo, *hi, units);
    return mid && unify(default_value, *mid);
}

}  // namespace eng
