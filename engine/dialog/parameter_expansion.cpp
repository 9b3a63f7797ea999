/*
 * Expands one subterm of an equation per call, trying the forms in a fixed order, and hands the
 * parts of composite forms back to the rewriter with expand_params as its rule. What a reference
 * needs travels outwards by unification: tallies, used names and local definitions are open lists
 * whose unbound tails are bound as references are met, so each context sharing a list sees it
 * grow. A local definition is therefore checked only after its value and the rest have been
 * expanded. A call that fails takes its bindings back.
 */
#include "dialog/parameter_expansion.h"

#include <optional>
#include <vector>

#include "compiler/equation_references.h"
#include "dialog/bracket_checks.h"
#include "equations/macro_table.h"
#include "equations/subexpression_rewrite.h"
#include "expressions/context_paths.h"
#include "frontend/messages.h"
#include "support/array_types.h"
#include "terms/error.h"
#include "terms/order.h"

namespace eng {
namespace {

const Atom dim_data("dim_data"), input_link("input_link"), id_a("id"), param("param"), arr("arr"),
    param_history("param_history"), equals("="), x_a("x"), var_a("var"), vm_loop("vm_loop"), a_("a"),
    in_6_nbrs("in_6_nbrs"), in_8_nbrs("in_8_nbrs"), hex_nbr("hex_nbr"), rect_nbr("rect_nbr"),
    makearray("makearray"), element("element"), prev("prev"), dest("/dest/"), table_const("table_const"),
    exp_inter("exp_inter");

const Atom aggregates[] = {Atom("sum"),   Atom("product"), Atom("least"),      Atom("greatest"),     Atom("any"),
                           Atom("all"),   Atom("count"),   Atom("with_least"), Atom("with_greatest")};

// The limit is exclusive: prev(31) is accepted and prev(32) raises. The same number is reported in
// the error.
constexpr int64_t prev_limit = 32;

// The four parts of dim_data/4.
struct Expansion {
    Term tally, used, scope, locals;

    static std::optional<Expansion> of(const Term& context) {
        const Term& c = context.deref();
        if (!c.is_compound(dim_data, 4)) return std::nullopt;
        return Expansion{c.arg(0), c.arg(1), c.arg(2), c.arg(3)};
    }
    Term term() const { return Term::compound(dim_data, {tally, used, scope, locals}); }
    // Only the tally is replaced. The lists of used names and locals stay shared, so references
    // inside a part are recorded for the whole equation.
    Expansion with_tally(const Term& t) const { return {t, used, scope, locals}; }
};

// An input_link/5 scope entry's fields.
struct Entry {
    Term id, tally, name, source_type, use_type;

    explicit Entry(const Term& e)
        : id(e.arg(0)), tally(e.arg(1)), name(e.arg(2)), source_type(e.arg(3)), use_type(e.arg(4)) {}
    bool is_input() const { return id.deref().is_compound(id_a, 3); }
    // A local definition in scope: its value is recorded.
    bool is_definition() const {
        // The first argument tells a definition from a destination already referenced, which also
        // has param_history/2 but leaves that argument unbound.
        const Term& u = use_type.deref();
        return u.is_compound(param_history, 2) && !u.arg(0).is_var();
    }
};

// The first entry of the scope whose name is exactly Name.
std::optional<Term> scope_entry(const Term& scope, const Term& name) {
    // Names are compared without binding anything, brackets included, so looking up [a] does not
    // find an entry named a.
    for (const Term* cell = &scope.deref(); cell->is_cons(); cell = &cell->arg(1).deref()) {
        const Term& e = cell->arg(0).deref();
        if (e.is_compound(input_link, 5) && identical(e.arg(2), name)) return e;
    }
    return std::nullopt;
}

// The cells of an open list in front of its unbound tail, and that tail.
struct OpenList {
    std::size_t length = 0;
    Term tail;
};
// For [x, x|T] the length is 2 and the tail T; for a closed list the tail is [], which callers
// must not bind.
OpenList open_list(const Term& list) {
    OpenList out;
    const Term* cell = &list.deref();
    for (; cell->is_cons(); cell = &cell->arg(1).deref()) ++out.length;
    out.tail = *cell;
    return out;
}

// Adds Item at the open end of List unless the list holds it already.
void add_once(const Term& list, const Term& item) {
    const Term* cell = &list.deref();
    for (; cell->is_cons(); cell = &cell->arg(1).deref())
        if (identical(cell->arg(0), item)) return;
    // The new cell ends in a fresh variable, so the list stays open for the next name.
    if (cell->is_var()) bind(*cell, Term::cons(item, Term::var()));
}

// Makes an open tally at least `count` long.
void raise_tally(const Term& tally, std::size_t count) {
    // Raising [x|T] to 3 gives [x, x, x|T2]; raising it to 1 changes nothing, because a tally
    // never shrinks. A closed tally keeps its length.
    OpenList t = open_list(tally);
    for (; t.length < count && t.tail.is_var(); ++t.length) {
        const Term rest = Term::var();
        bind(t.tail, Term::cons(Term(x_a), rest));
        t.tail = rest;
    }
}

// The parts of one form expanded in turn.  A part the rewriter cannot
// expand leaves the whole form unexpanded.
class Parts {
public:
    // After one failure the later parts come back as they are, without being expanded, so a caller
    // has to test ok() before it uses any result.
    Term operator()(const Term& part, const Expansion& context) {
        if (!ok_) return part;
        const std::optional<Term> result = replace_subexps(part, expand_params, context.term());
        ok_ = result.has_value();
        return ok_ ? *result : part;
    }
    bool ok() const { return ok_; }

private:
    bool ok_ = true;
};

struct Reference {
    Term units, path, indices = Term::var();
    std::size_t dims = 0;
};

// The path and indices of sizes (outermost first) made by make_inds_for/4.
bool loops_for(const std::vector<Term>& sizes, Reference& ref) {
    ref.path = Term::var();
    // The number of sizes is also the number of dimensions name_reference later asks of the
    // owner's tally.
    ref.dims = sizes.size();
    return make_inds_for(Term::list(sizes), Term::var(), ref.path, ref.indices);
}

// A grid input read from the neighbours loops over them: the first
// membership loop of its path takes the grid's neighbour index type.
void mark_neighbours(const Term& location, const Term& path) {
    const Term& loc = location.deref();
    if (!loc.is_atom(in_6_nbrs) && !loc.is_atom(in_8_nbrs)) return;
    const Atom type = loc.is_atom(in_6_nbrs) ? hex_nbr : rect_nbr;
    for (const Term* cell = &path.deref(); cell->is_cons(); cell = &cell->arg(1).deref()) {
        const Term& e = cell->arg(0).deref();
        if (!is_submodel_entry(e)) continue;
        if (is_submodel_entry(e, vm_loop, 4))
            unify(e.arg(3).arg(1), Term::cons(Term::compound(a_, {Term(type)}), Term::var()));
        // The first submodel entry settles the matter whether or not it is a vm_loop; the loops
        // behind it keep their own index types.
        return;
    }
}

bool input_reference(const Entry& entry, const Term& name, const Expansion& context, Reference& ref) {
    // The name is recorded before the loops are made. Should they fail, expand_params undoes this
    // binding with the others.
    add_once(context.used, name);
    const ArrayLayers layers = analyze_array(entry.use_type);
    ref.units = layers.base;
    if (!loops_for(layers.sizes, ref)) return false;
    mark_neighbours(entry.id.deref().arg(2), ref.path);
    return true;
}

bool definition_reference(const Entry& entry, const Term& name, Reference& ref) {
    std::vector<Term> sizes;
    // Each nesting level of the name gives one dimension, outermost first: a pair of square
    // brackets an unbound size, any other wrapper the size var. [[a]] thus gives two unbound
    // sizes.
    for (const Term* t = &name.deref(); !t->is_atom(); t = &t->arg(0).deref())
        sizes.push_back(t->is_cons() ? Term::var() : Term(var_a));
    ref.units = Term::var();
    if (!loops_for(sizes, ref)) return false;
    // The entry keeps one Units-Path pair. The first reference fills in its path and later ones
    // must unify with it, so the references to a definition share their loops. The 1 marks the
    // definition as used.
    return unify(entry.source_type, Term::compound(atoms::minus, {ref.units, ref.path})) &&
           unify(entry.use_type.deref().arg(1), Term::integer(1));
}

bool destination_reference(const Entry& entry, Reference& ref) {
    // The destination's dimensions are those its tally has reached so far. Its path stays unbound
    // here and is shared with the entry, so filling it in later reaches the references too.
    ref.dims = open_list(entry.tally).length;
    const Term units = Term::var(), path = Term::var();
    if (!unify(entry.source_type, Term::compound(atoms::minus, {units, path}))) return false;
    ref.units = units;
    ref.path = path;
    return unify(entry.use_type, Term::compound(param_history, {Term::var(), Term::integer(1)}));
}

// Rule 1: a name refers to the first scope entry of that name.
bool name_reference(const Expansion& context, const Term& name, const Term& new_term) {
    const std::optional<Term> found = scope_entry(context.scope, name);
    if (!found) raise_exception(Term::compound("undefined_parameter", {name}));
    const Entry entry(*found);
    Reference ref;
    // The destination is the remaining case, so the tests for an input and for a recorded value
    // have to come first.
    const bool made = entry.is_input()        ? input_reference(entry, name, context, ref)
                      : entry.is_definition() ? definition_reference(entry, name, ref)
                                              : destination_reference(entry, ref);
    if (!made) return false;
    // The owner must have at least the dimensions of what it refers to; a larger tally from an
    // earlier reference stands.
    raise_tally(context.tally, ref.dims);
    const Term reference = Term::compound(
        param, {Term::compound(arr, {Term::var(), name, ref.indices}), ref.units, ref.path, Term::var(), Term(atoms::nil)});
    return unify(new_term, reference);
}

// The text of the field caption a local definition's name is reported
// under, asked of the front end only when there is something to report.
Term definition_label() {
    if (const std::optional<Term> text = expand_message(Term(exp_inter), Term(atoms::nil))) return *text;
    return Term(exp_inter);
}

// The scope entry a local definition Name uses, and the scope its value and
// the rest of the equation see.
struct Definition {
    Term entry, scope;
};
Definition definition_entry(const Term& scope, const Term& name) {
    if (const std::optional<Term> found = scope_entry(scope, name)) {
        const Entry entry(*found);
        const Term& use = entry.use_type.deref();
        // An unbound use type or param_history/2 belongs to a destination or a definition;
        // anything else is the array type of an input.
        if (!use.is_var() && !use.is_compound(param_history, 2))
            raise_exception(Term::compound("parameter_name_reused", {name}));
        // A recorded value means this name is still being defined further out, as in (a = 1, (a =
        // 2, a)).
        if (entry.is_definition()) raise_exception(Term::compound("parameter_name_recurs", {name}));
        return {*found, scope};
    }
    const Term entry = Term::compound(input_link, {Term::var(), Term::var(), name, Term::var(), Term::var()});
    // The entry goes in front of a new scope term and the old one is left alone, so the definition
    // is out of sight outside its own value and rest.
    return {entry, Term::cons(entry, scope)};
}

// Rule 3: (Name = Value, Rest).
bool local_definition(const Expansion& context, const Term& name, const Term& value, const Term& rest,
                      const Term& new_term) {
    const Definition d = definition_entry(context.scope, name);
    const Entry entry(d.entry);
    const Term units = Term::var(), path = Term::var(), used_flag = Term::var();
    // Value and flag are recorded before the expansion, since is_definition recognises the entry
    // by its value when a reference to it is met.
    if (!unify(entry.source_type, Term::compound(atoms::minus, {units, path})) ||
        !unify(entry.use_type, Term::compound(param_history, {value, used_flag})))
        return false;
    // Appending before the value is expanded puts an outer definition ahead of those nested inside
    // it.
    if (!unify(open_list(context.locals).tail, Term::cons(d.entry, Term::var()))) return false;

    Parts expanded;
    // The value counts its dimensions on the definition's tally, while the rest counts on the
    // tally of the surrounding owner.
    const Term value2 = expanded(value, Expansion{entry.tally, context.used, d.scope, context.locals});
    const Term rest2 = expanded(rest, Expansion{context.tally, context.used, d.scope, context.locals});
    if (!expanded.ok()) return false;

    // Read only now, when expanding the value has raised the tally. For a = [1, 2] it has one x,
    // so the name needs one pair of brackets: [a] = [1, 2].
    const std::vector<Term> dims(open_list(entry.tally).length, Term(x_a));
    const Term label = Term::var(), error = Term::var();
    // A true result means an error was found. The label is still unbound in it and is filled in
    // just before raising.
    if (check_param_brackets(label, name, build_array(Term::integer(1), dims), error)) {
        unify(label, definition_label());
        raise_exception(error);
    }
    // A reference from the definition's own value sets the flag too. Bracket errors are reported
    // ahead of this one.
    if (used_flag.deref().is_var()) raise_exception(Term::compound("unused_inter", {name}));

    // Units and path are the entry's own variables, so whatever the references bound shows up here
    // as well.
    const Term reference = Term::compound(
        param, {Term::compound(arr, {Term::var(), name, Term::var()}), units, path, Term::var(), Term(atoms::nil)});
    return unify(new_term, Term::compound(atoms::comma, {Term::compound(equals, {reference, value2}), rest2}));
}

// Only the name is compared; the number of arguments does not matter.
bool is_aggregate(const Term& sub) {
    if (!sub.is_compound()) return false;
    for (Atom a : aggregates)
        if (sub.name() == a) return true;
    return false;
}

// The arguments of Sub expanded under the context, under the same name.
Term expanded_args(const Term& sub, const Expansion& context, Parts& expanded) {
    std::vector<Term> args;
    for (unsigned i = 0; i < sub.arity(); ++i) args.push_back(expanded(sub.arg(i), context));
    return Term::compound(sub.name(), args);
}

// Rules 4 to 6: forms whose parts need a different number of dimensions
// than their owner.  Taken tells whether Sub has one of these forms; empty
// when it has none or its parts cannot be expanded.
std::optional<Term> dimension_form(const Expansion& context, const Term& sub, bool& taken) {
    Parts expanded;
    std::optional<Term> result;
    std::vector<Term> items;
    const bool list_constant = sub.is_cons() && list_to_vector(sub, items);
    taken = is_aggregate(sub) || list_constant || sub.is_compound(makearray, 2) || sub.is_compound(element, 2);
    if (is_aggregate(sub)) {
        const Term args_tally = Term::var();
        result = expanded_args(sub, context.with_tally(args_tally), expanded);
        // The arguments' tally becomes one x in front of the owner's. In sum([[a]]) the arguments
        // need two dimensions, which leaves the owner one.
        if (!unify(args_tally, Term::cons(Term(x_a), context.tally))) return std::nullopt;
    } else if (list_constant || sub.is_compound(makearray, 2)) {
        const Term contents_tally = Term::var();
        const Expansion inner = context.with_tally(contents_tally);
        if (list_constant) {
            // The items share one tally, so the item with the most dimensions decides for all of
            // them.
            for (Term& item : items) item = expanded(item, inner);
            result = Term::list(items);
        } else {
            result = expanded_args(sub, inner, expanded);
        }
        // Here the owner gains the dimension: [1, 2] asks none of its contents, and the owner's
        // tally becomes [x|T].
        if (!unify(context.tally, Term::cons(Term(x_a), contents_tally))) return std::nullopt;
    } else if (sub.is_compound(element, 2)) {
        // Braced arguments are evaluated left to right, so inputs named in the array enter the
        // used list before those named in the index.
        result = Term::compound(element, {expanded(sub.arg(0), context.with_tally(Term::cons(Term(x_a), context.tally))),
                                          expanded(sub.arg(1), context)});
    }
    if (!expanded.ok()) return std::nullopt;
    return result;
}

bool is_name(const Term& sub) { return sub.is_nil() || get_solo_list_depth(sub).has_value(); }

}  // namespace

bool expand_params(const Term& context_term, const Term& sub_term, const Term& new_term, const Term& again) {
    const std::optional<Expansion> context = Expansion::of(context_term);
    if (!context) return false;
    const Term sub = sub_term.deref();
    TrailScope undo;
    // The bindings are kept only when both outputs unify; on the other ways out the trail scope
    // takes them back.
    const auto give = [&](const Term& result, int64_t again_value) {
        if (!unify(new_term, result) || !unify(again, Term::integer(again_value))) return false;
        undo.keep();
        return true;
    };
    // Names come first because a bracketed name such as [a] is also a list and would otherwise be
    // taken for a list constant.
    if (is_name(sub)) {
        const Term reference = Term::var();
        return name_reference(*context, sub, reference) && give(reference, 0);
    }
    // The equation of a local definition does not arrive here, since local_definition takes it
    // apart and expands only its value and the rest.
    if (sub.is_compound(equals, 2))
        raise_exception(Term::compound("wrong_format_of_args",
                                       {sub, Term(equals), Term::compound(equals, {Term::atom("a"), Term::atom("b")}),
                                        Term::compound(atoms::comma, {Term::compound(equals, {Term::atom("a"),
                                                                                              Term::atom("b")}),
                                                                      Term::atom("c")})}));
    if (sub.is_compound(atoms::comma, 2) && sub.arg(0).is_compound(equals, 2)) {
        const Term definition = Term::var();
        return local_definition(*context, sub.arg(0).arg(0), sub.arg(0).arg(1), sub.arg(1), definition) &&
               give(definition, 0);
    }
    bool taken = false;
    const std::optional<Term> result = dimension_form(*context, sub, taken);
    if (taken) return result && give(*result, 0);
    if (sub.is_compound(prev, 1)) {
        const Term& n = sub.arg(0).deref();
        if (!n.is_int() || n.as_int() < 0 || n.as_int() >= prev_limit)
            raise_exception(Term::compound("bad_index_number", {n, Term(prev), Term::integer(prev_limit)}));
        // N is dropped once its range is checked. With Again 1 the name '/dest/' is expanded in
        // turn and becomes a reference through rule 1.
        return give(Term(dest), 1);
    }
    if (const std::optional<Term> ref = build_table_ref(Term::compound(table_const, {Term::integer(1)}), sub))
        return give(*ref, 1);
    if (const std::optional<Term> body = expand_library(sub)) return give(*body, 1);
    return false;
}

}  // namespace eng
