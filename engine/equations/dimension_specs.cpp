/*
 * Turns dimension specs into Sizes, Dims and Types lists, and finds submodels by caption.
 * get_actual_sizes walks a spec list and joins what get_actual_size gives for each spec; that call
 * hands the spec to resolve_spec, which picks the case and leaves size(...) to submodel_size and
 * value(...) to source_size. Answers travel back by unification with the caller's terms, and
 * get_actual_size undoes partial bindings for the helpers beneath it when one fails. A size(...)
 * spec depends on another submodel's count, so resolving one can lead to further specs.
 */
#include "equations/dimension_specs.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "equations/submodel_dimensions.h"
#include "equations/value_types.h"
#include "model/captions.h"
#include "model/class_catalogue.h"
#include "model/drawing_containment.h"
#include "model/hosts_and_ghosts.h"
#include "model/node_vocabulary.h"
#include "support/relation_mapping.h"
#include "terms/error.h"
#include "terms/order.h"
#include "terms/unify.h"

namespace eng {
namespace {

const Atom none_a("none"), any_a("any"), int_a("int"), size_a("size"), value_a("value"), root_a("root");
const Atom submodel_a("submodel"), has_function_a("has_function"), units_a("units"), of_a("of");

[[noreturn]] void raise(const char* key, std::initializer_list<Term> args) {
    raise_exception(Term::compound(key, args));
}

// When a later unification fails, the earlier ones stay bound; the helpers rely on the TrailScope
// in get_actual_size to take them back.
bool answer(const Term& sizes, const Term& dims, const Term& types, const Term& s, const Term& d, const Term& t) {
    return unify(sizes, s) && unify(dims, d) && unify(types, t);
}

// Gives a single space when there is no node or no caption, so absent_enum_type keeps its second
// argument either way.
Term caption_or_blank(const std::optional<Atom>& node) {
    if (node)
        if (auto c = caption_of(*node)) return *c;
    return Term::atom(" ");
}

// The submodels within the top-level model whose caption is Caption, each
// once.
std::vector<Atom> submodels_captioned(Atom top, const Term& caption) {
    std::vector<Atom> found;
    const Term submodel = Term::var();
    name_matches(submodel, Term(top), caption, [&] {
        // The atom is copied out while Submodel is bound; returning false turns the answer down,
        // so the search goes on to the next.
        found.push_back(submodel.as_atom());
        return false;
    });
    // unique drops equal neighbours only, hence the sort. Atom index order will do, because
    // submodel_size just tells none, one and several apart.
    std::sort(found.begin(), found.end(), [](Atom a, Atom b) { return a.index() < b.index(); });
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
}

// The element at a 1-based place of a proper list.
std::optional<Term> nth(const Term& list, const Term& place) {
    std::vector<Term> items;
    if (!place.is_int() || !list_to_vector(list, items)) return std::nullopt;
    const int64_t n = place.as_int();
    // In a list of two, place 1 gives items[0], while 0, -1 and 3 give no element.
    if (n < 1 || n > static_cast<int64_t>(items.size())) return std::nullopt;
    return items[static_cast<std::size_t>(n - 1)];
}

// size(Caption) or size(Caption, N); empty when the asking node lies in no
// top-level model, so that the case does not apply.
std::optional<bool> submodel_size(const Term& component, const Term& spec, const Term& sizes, const Term& dims,
                                  const Term& types) {
    const auto asking = asking_node(component);
    const auto top = asking ? toplevel_model(*asking) : std::nullopt;
    if (!top) return std::nullopt;
    const Term& caption = spec.arg(0);
    const std::vector<Atom> found = submodels_captioned(*top, caption);
    if (found.empty()) raise("absent_submodel", {caption});
    if (found.size() > 1) raise("submodel_name_recurs", {caption});
    const Atom submodel = found.front();
    // Must come before get_node_size: entering a count that is already being read would follow the
    // same chain round again.
    if (component.deref().is_atom(submodel) || count_being_read(submodel)) raise("self_reference", {caption});
    const Term s = Term::var(), d = Term::var(), t = Term::var();
    if (!get_node_size(Term(submodel), s, d, t)) return false;
    if (spec.arity() == 1) return answer(sizes, dims, types, s, d, t);
    const Term& place = spec.arg(1);
    // The place has to exist in all three lists, which can differ in length: a count of none has
    // Types [any] but Sizes [], so size(Caption, 1) raises no_such_dimension.
    const auto one_s = nth(s, place), one_d = nth(d, place), one_t = nth(t, place);
    if (!one_s || !one_d || !one_t) raise("no_such_dimension", {caption, place});
    return answer(sizes, dims, types, Term::list({*one_s}), Term::list({*one_d}), Term::list({*one_t}));
}

// The components within a level whose caption is Caption and that have a
// function, each once.
std::vector<Atom> sources_within(Atom level, const Term& caption) {
    std::vector<Atom> found;
    const Term element = Term::var();
    contains(Term(level), element, [&] {
        if (!element.is_atom()) return false;
        const Atom e = element.as_atom();
        const auto c = caption_of(e);
        if (c && identical(*c, caption) && element_has_sort(e, has_function_a)) found.push_back(e);
        return false;
    });
    std::sort(found.begin(), found.end(), [](Atom a, Atom b) { return a.index() < b.index(); });
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
}

// value(Caption): the nearest level, from the asking node out to its
// top-level model, that has a component of that caption with a function.
bool source_size(const Term& component, const Term& spec, const Term& sizes, const Term& dims, const Term& types) {
    const Term& caption = spec.arg(0);
    std::vector<Atom> sources;
    if (const auto asking = asking_node(component)) {
        // An inner level hides the outer ones: for a component in submodel M of model T, a match
        // within M settles the search even if T holds another elsewhere. Two matches within that
        // level raise source_name_recurs.
        for (Atom level : enclosing(*asking)) {
            if (level == root_a) break;
            sources = sources_within(level, caption);
            if (!sources.empty()) break;
        }
    }
    if (sources.empty()) raise("absent_source", {caption});
    if (sources.size() > 1) raise("source_name_recurs", {caption});
    const Term source(sources.front());
    const Term function = Term::var(), units = Term::var();
    if (!implicit_function(source, function)) return false;
    if (!has_class_refinement(function, Term::compound(of_a, {Term(units_a), units}))) return false;
    {
        // The promotion to int is just a test: what it binds is undone before the answer is given.
        TrailScope undo;
        if (!promote_unit(units, Term(int_a))) raise("bad_source_units", {caption, units});
    }
    return answer(sizes, dims, types, Term::list({Term::compound(value_a, {source})}), Term::list({spec}),
                  Term::list({Term(int_a)}));
}

bool resolve_spec(const Term& component, const Term& spec, Quoting quoting, const Term& sizes, const Term& dims,
                  const Term& types) {
    const Term s = spec.deref();
    if (s.is_var()) throw_instantiation_error();
    if (s.is_atom(none_a))
        return answer(sizes, dims, types, Term(atoms::nil), Term(atoms::nil), Term::list({Term(any_a)}));
    const Term value = Term::var(), type = Term::var();
    // The spec 5 gives Sizes [5] and Types [const_int]; a user enumeration colour with three
    // members gives [3] and [n(colour)], and its second member [2] and [a(colour)]. Once a name
    // reads, a clash with the caller's terms is a failure, and later cases are not tried.
    if (enum_type_ref(s, component, quoting, value, type, Term::var()))
        return answer(sizes, dims, types, Term::list({value}), Term::list({s}), Term::list({type}));
    // An empty result lets the spec fall through to the final error, or in quoted mode to a quiet
    // failure, since a compound cannot be dequoted.
    if (s.is_compound(size_a, 1) || s.is_compound(size_a, 2))
        if (const auto done = submodel_size(component, s, sizes, dims, types)) return *done;
    if (s.is_compound(value_a, 1)) return source_size(component, s, sizes, dims, types);
    if (quoting == Quoting::quoted && !dequoted(s)) return false;
    raise("absent_enum_type", {s, caption_or_blank(asking_node(component))});
}

// Bindings are undone even on success, so the test leaves the search around it as it was.
bool is_submodel(const Term& node) {
    TrailScope undo;
    return has_class(node, Term(submodel_a));
}

}  // namespace

bool get_actual_size(const Term& component, const Term& spec, Quoting quoting, const Term& sizes, const Term& dims,
                     const Term& types) {
    TrailScope scope;
    if (!resolve_spec(component, spec, quoting, sizes, dims, types)) return false;
    scope.keep();
    return true;
}

bool get_actual_sizes(const Term& component, const Term& specs, Quoting quoting, const Term& sizes,
                      const Term& dims, const Term& types) {
    const Term nil(atoms::nil);
    // Each part goes before the rest, which keeps spec order: [3, none, 2] gives Sizes [3, 2] but
    // Types [const_int, any, const_int], so the lists cannot be paired by index.
    const auto join = [](const Term& part, const Term& rest, const Term& whole) { return append(part, rest, whole); };
    return all([&](std::span<const Term> a) { return get_actual_size(component, a[0], quoting, a[1], a[2], a[3]); },
               {ArgSpec::build(specs), ArgSpec::fold(sizes, nil, join), ArgSpec::fold(dims, nil, join),
                ArgSpec::fold(types, nil, join)});
}

bool name_matches(const Term& submodel, const Term& top_model, const Term& caption, Cont k) {
    const auto fits = [&] {
        const auto c = submodel.is_atom() ? caption_of(submodel.as_atom()) : std::nullopt;
        return c && unify(caption, *c);
    };
    // With the model known, walking its contents avoids visiting submodels of other models.
    // Otherwise the class test comes first and contains then looks for the models around each
    // submodel.
    if (submodel.is_var() && top_model.is_atom()) {
        return contains(top_model, submodel, [&] {
            return is_submodel(submodel) && offer(fits, k);
        });
    }
    return has_class(submodel, Term(submodel_a), [&] {
        return contains(top_model, submodel, [&] { return offer(fits, k); });
    });
}

bool name_matches(const Term& submodel, const Term& top_model, const Term& caption) {
    return name_matches(submodel, top_model, caption, [] { return true; });
}

}  // namespace eng
