/*
 * Rewrites the references in an equation into param/5 terms, one term per call, for a rewriter
 * that works from the top down. The term's functor picks the rewrite. A reference to a component's
 * value first gets its array loops, then a route, tried by common tail, as it stands and by
 * substitution in that order, and the two are joined into one loop list. Again is unified with 1
 * where the replacement holds something this code must rewrite in its turn, and with 0 where it is
 * finished. A rewrite that fails leaves the caller's terms unbound, so the rewriter can go on
 * inside the term.
 */
#include "expressions/path_insertion.h"

#include <cstddef>
#include <optional>
#include <vector>

#include "equations/enum_types.h"
#include "expressions/context_paths.h"
#include "support/arithmetic.h"
#include "support/array_types.h"
#include "terms/trail.h"
#include "terms/unify.h"

namespace eng {

namespace {

const Atom sub_("sub"), elt("elt"), input("input"), param("param"), arr("arr"), sm("sm"), minus("-");
const Atom in_hierarchy("in_hierarchy"), up_hierarchy("up_hierarchy"), in_8_nbrs("in_8_nbrs"),
    in_6_nbrs("in_6_nbrs"), in_offspring("in_offspring"), in_base("in_base"), in_assoc("in_assoc");
const Atom none("none"), outside("outside"), nbrs("nbrs"), progen("progen"), pop("pop"), enumerate("enumerate");
const Atom values_from_base("values_from_base"), path_substitution("path_substitution");
const Atom channel_is("channel_is"), dies_of("dies_of"), boolean("boolean");
const Atom time_("time"), dt("dt"), prev("prev"), last("last");

using Entries = std::vector<Term>;

// What the callback datum carries.
struct Datum {
    // The component whose equation is being rewritten; enumerated dimensions are looked up from
    // here, not from the source.
    Term comp;
    Term target;
    // The first argument of target, held separately because the common-tail search compares it
    // with each source's path.
    Term own_path;
    Term substitutions;
    Term step;
};

// A datum of another shape gives no value, and insert_paths then fails for whatever term it was
// given.
std::optional<Datum> datum_of(const Term& datum) {
    const Term& d = datum.deref();
    if (!d.is_compound(sub_, 4) || !d.arg(1).is_compound(elt, 3)) return std::nullopt;
    return Datum{d.arg(0), d.arg(1), d.arg(1).arg(0), d.arg(2), d.arg(3)};
}

// Where a reference reaches its source from.
struct Route {
    // The loops the equation runs through. The pointer below need not come from this path:
    // offspring, base and associated routes take it from the source's path as it was before the
    // replacement.
    Term path;
    Term pointer;
    Term path_sub;
    Term extra;
};

// Takes from inclusive and to exclusive, so equal bounds give an empty run; both must lie within 0
// and the size.
Entries slice(const Entries& entries, std::size_t from, std::size_t to) {
    const auto at = [&](std::size_t i) { return entries.begin() + static_cast<std::ptrdiff_t>(i); };
    return Entries(at(from), at(to));
}

Entries joined(std::initializer_list<Entries> parts) {
    Entries out;
    for (const Entries& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// Neighbouring entries are linked by a shared variable: the outer pointer of one is the pointer of
// the next entry outwards.
Term sm_entry(const Term& submodel, const Term& outer, const Term& pointer, const Term& kind) {
    return Term::compound(sm, {submodel, outer, pointer, kind});
}

std::optional<Term> pointer_of(const Term& path) {
    const Term pointer = Term::var();
    if (!pointer_from(path, pointer)) return std::nullopt;
    return pointer;
}

// The pointer is read from the finished path, so it takes in entries the caller has just put
// there.
std::optional<Route> route_along(const Entries& path, const Term& path_sub, const Term& extra) {
    const Term p = Term::list(path);
    const auto pointer = pointer_of(p);
    if (!pointer) return std::nullopt;
    return Route{p, *pointer, path_sub, extra};
}

// A location's path through the shared submodel entry `entry` of the
// common tail: Inner lies inside it, Rest outside.
std::optional<Route> through_common_entry(Atom location, const Entries& inner, const Term& entry, const Entries& rest,
                                          const Term& copy) {
    // With a source path [x, A, B] and an own path [A, B], inner is [x], entry is A and rest is
    // [B].
    const Term &s = entry.arg(0), &l = entry.arg(1), &p = entry.arg(2), &k = entry.arg(3);
    const Term nil(atoms::nil);
    // Only the submodel term changes, from S to outside(S); pointers and kind stay, so the links
    // to the entries around it hold.
    if (location == up_hierarchy)
        return route_along(joined({inner, {sm_entry(Term::compound(outside, {s}), l, p, k)}, rest}), Term::var(), nil);
    if (location == in_8_nbrs || location == in_6_nbrs) {
        // Dimension loops follow their submodel's entry in a path section, so the loops at the
        // head of rest still belong to the shared submodel. The base starts at the next submodel
        // entry; without one there is no route at this tail.
        std::size_t base_at = 0;
        while (base_at < rest.size() && !is_submodel_entry(rest[base_at])) ++base_at;
        if (base_at == rest.size()) return std::nullopt;
        // N links the two entries for S: the inner one, of kind nbrs, keeps pointer P and has N as
        // its outer pointer, and the outer one has N as its own pointer and keeps L. For [x, A, B]
        // the path becomes [x, A as nbrs, A, B].
        const Term n = Term::var();
        const Entries path = joined({inner, {sm_entry(s, n, p, Term(nbrs)), sm_entry(s, l, n, k)}, rest});
        const Term base = Term::list(slice(rest, base_at, rest.size()));
        // The base goes into the substitution, where the compiling step finds the place the value
        // is made, and enumerate(S) becomes an extra prerequisite of the reader.
        return route_along(path, Term::compound(values_from_base, {base}),
                           Term::list({Term::compound(enumerate, {s})}));
    }
    if (location == in_offspring) {
        // Taken from the source's path as it stands, because the path built below holds a fresh
        // pointer for this entry.
        const auto pointer = pointer_of(copy);
        if (!pointer) return std::nullopt;
        const Term q = Term::var();
        // Nothing is expanded here. The substitution records that the one entry for S stands for
        // two, linked through Q with the progen entry inside, and swap_back puts the pair in when
        // the reference is compiled.
        const Term sub = Term::compound(
            path_substitution, {Term::list({sm_entry(s, l, p, k)}),
                                Term::list({sm_entry(s, q, p, Term(progen)), sm_entry(s, l, q, k)}), Term(pop)});
        const Term path = Term::list(joined({inner, {sm_entry(s, l, Term::var(), k)}, rest}));
        return Route{path, *pointer, sub, nil};
    }
    return std::nullopt;
}

bool uses_common_tail(Atom location) {
    return location == up_hierarchy || location == in_8_nbrs || location == in_6_nbrs || location == in_offspring;
}

// The longest common tail of the source's path and the component's own
// path that begins with a submodel entry, then shorter ones while the
// location's rule does not apply.  The tails are compared without binding.
std::optional<Route> by_common_tail(Atom location, const Entries& copy, const Term& own_path) {
    const auto own = entries_of(own_path);
    if (!own || !uses_common_tail(location)) return std::nullopt;
    const Term copy_list = Term::list(copy);
    // Starting at 0 tries the whole own path first, then drops its innermost entry each time. With
    // 3 own entries and 5 in the source, the first tail has length 3 and splits the source at 2.
    for (std::size_t from = 0; from < own->size(); ++from) {
        const std::size_t length = own->size() - from;
        if (length > copy.size()) continue;
        const std::size_t split = copy.size() - length;
        if (!is_submodel_entry(copy[split])) continue;
        {
            // This scope closes before the rule runs, so the comparison leaves no binding between
            // the two paths.
            TrailScope test;
            if (!unify(Term::list(slice(copy, split, copy.size())), Term::list(slice(*own, from, own->size()))))
                continue;
        }
        // A rule that gives no route has its bindings undone before the next shorter tail is
        // tried.
        TrailScope attempt;
        const auto route = through_common_entry(location, slice(copy, 0, split), copy[split].deref(),
                                                slice(copy, split + 1, copy.size()), copy_list);
        if (route) {
            attempt.keep();
            return route;
        }
    }
    return std::nullopt;
}

// The leftmost place at which run occurs in entries, by unification; the
// bindings of the match stay.
std::optional<std::size_t> occurrence(const Entries& entries, const Entries& run) {
    // An empty run is found at place 0, and a run longer than the entries is not found. Each place
    // has its own scope, so a failed match cannot affect the next one.
    for (std::size_t at = 0; at + run.size() <= entries.size(); ++at) {
        TrailScope match;
        if (unify(Term::list(slice(entries, at, at + run.size())), Term::list(run))) {
            match.keep();
            return at;
        }
    }
    return std::nullopt;
}

// A base reference: the longest tail of OldPath found in the source's path
// is replaced by NewPath, whose outer pointer must be that of what follows.
std::optional<Route> to_base(const Entries& copy, const Term& old_path, const Term& new_path) {
    const auto old_run = entries_of(old_path);
    const auto new_run = entries_of(new_path);
    if (!old_run || !new_run) return std::nullopt;
    // The test comes before the decrement, so a run of 2 entries is tried with lengths 2, 1 and 0.
    // For old path [a, b] and source [v, b, c], [a, b] is not found but [b] is, at 1, leaving [c]
    // as what follows. Length 0 matches at the front and puts the new path before the whole source
    // path.
    for (std::size_t length = old_run->size() + 1; length-- > 0;) {
        const Entries suffix = slice(*old_run, old_run->size() - length, old_run->size());
        const auto at = occurrence(copy, suffix);
        if (!at) continue;
        const Term after = Term::list(slice(copy, *at + length, copy.size()));
        const Term outer = Term::var();
        // A pointer that does not fit ends this substitution instead of trying a shorter tail;
        // by_substitution then undoes the match and goes on to the next candidate.
        if (!pointer_to(new_path, outer) || !pointer_from(after, outer)) return std::nullopt;
        const auto pointer = pointer_of(Term::list(copy));
        if (!pointer) return std::nullopt;
        const Term path = Term::list(joined({slice(copy, 0, *at), *new_run}), after);
        // The rewritten path serves twice, as the loops of the reference and as the place its
        // value is made.
        return Route{path, *pointer, Term::compound(values_from_base, {path}), Term(atoms::nil)};
    }
    return std::nullopt;
}

// An associated reference: NewPath in the source's path is put back to
// OldPath.
std::optional<Route> to_associate(const Entries& copy, const Term& substitution) {
    const auto old_run = entries_of(substitution.arg(0));
    const auto new_run = entries_of(substitution.arg(1));
    if (!old_run || !new_run) return std::nullopt;
    // The whole of the new run must occur, unlike a base reference, where a tail is enough.
    const auto at = occurrence(copy, *new_run);
    if (!at) return std::nullopt;
    const auto pointer = pointer_of(Term::list(copy));
    if (!pointer) return std::nullopt;
    const Entries path = joined({slice(copy, 0, *at), *old_run, slice(copy, *at + new_run->size(), copy.size())});
    // The substitution travels with the route, so swap_back can later turn the old run into the
    // new one again and recover where the value is stored.
    return Route{Term::list(path), *pointer, substitution, Term(atoms::nil)};
}

// The first path substitution of the level for Via whose location rule
// applies.
std::optional<Route> by_substitution(Atom location, const Term& via, const Entries& copy, const Term& substitutions) {
    if (location != in_base && location != in_assoc) return std::nullopt;
    const auto all = entries_of(substitutions);
    if (!all) return std::nullopt;
    for (const Term& candidate : *all) {
        const Term& s = candidate.deref();
        if (!s.is_compound(path_substitution, 3)) continue;
        // Covers the match with Via as well as the rule, so a rejected candidate leaves neither
        // Via nor the source's path bound.
        TrailScope attempt;
        if (!unify(s.arg(2), via)) continue;
        const auto route = location == in_base ? to_base(copy, s.arg(0), s.arg(1)) : to_associate(copy, s);
        if (route) {
            attempt.keep();
            return route;
        }
    }
    return std::nullopt;
}

std::optional<Route> as_it_stands(const Term& via, const Entries& copy) {
    // Also reached by a neighbour, offspring or outer reference that found no usable common tail;
    // its Via then decides whether the plain path will do.
    if (!via.is_atom(none) && !via.is_atom(outside)) return std::nullopt;
    return route_along(copy, Term::var(), Term(atoms::nil));
}

// The array loops of a source's dimensions and their indices.
bool array_loops(const Term& dims, const Term& comp, const Term& loops, const Term& indices) {
    const auto specs = entries_of(dims);
    if (!specs) return false;
    // The two lists run in parallel, with size and type of one dimension at the same position.
    std::vector<Term> sizes, types;
    for (const Term& spec : *specs) {
        const Term size = Term::var(), type = Term::var();
        if (!enum_type_ref(spec, comp, size, type, Term::var())) return false;
        sizes.push_back(size);
        types.push_back(type);
    }
    return make_inds_for(Term::list(sizes), Term::list(types), loops, indices);
}

bool reference(const Datum& d, Atom location, const Term& source, const Term& via, const std::optional<Term>& type,
               const Term& new_term, const Term& again) {
    const Term& name = source.arg(1);
    const Term& source_units = source.arg(2).arg(0);
    TrailScope undo;
    // An input term states the type it is read as, and the base of that type gives the units; a
    // bare element is read in the units of its source.
    const Term units = type ? analyze_array(*type).base : source_units;
    const Term loops = Term::var(), indices = Term::var();
    if (!array_loops(source.arg(2).arg(1), d.comp, loops, indices)) return false;
    // Copying gives the path fresh variables, so two references to the same source do not share
    // instance pointers.
    const auto copy = entries_of(copy_term(source.arg(0)));
    if (!copy) return false;
    auto route = by_common_tail(location, *copy, d.own_path);
    if (!route) route = as_it_stands(via, *copy);
    if (!route) route = by_substitution(location, via, *copy, d.substitutions);
    if (!route) return false;
    const auto loop_entries = entries_of(loops);
    // The array loops are put in front of the route's path, which keeps the list innermost first.
    const Term all_loops = Term::list(*loop_entries, route->path);
    const Term reference_term = Term::compound(
        param, {Term::compound(arr, {route->pointer, name, indices}), units, all_loops, route->path_sub, route->extra});
    if (!unify(new_term, reference_term) || !unify(again, Term::integer(0))) return false;
    undo.keep();
    return true;
}

// The third argument must be a pair Units - Dims, since reference reads both halves without a
// further check.
bool is_element(const Term& t) { return t.is_compound(elt, 3) && t.arg(2).is_compound(minus, 2); }

bool rewrite_channel(const Term& s, const Term& new_term, const Term& again) {
    const Term& in = s.arg(0).deref();
    if (!in.is_compound(input, 4) || !in.arg(0).is_atom(in_hierarchy) || !is_element(in.arg(1))) return false;
    Term path = copy_term(in.arg(1).arg(0));
    // Via outside adds one open entry at the inner end of the path, to be matched later by
    // whatever entry stands there.
    if (in.arg(2).is_atom(outside)) path = Term::cons(Term::var(), path);
    // Pointer, indices, units, substitution and prerequisites stay open; just the name and the
    // path are known at this point.
    const Term reference_term =
        Term::compound(param, {Term::compound(arr, {Term::var(), in.arg(1).arg(1), Term::var()}), Term::var(), path,
                               Term::var(), Term::var()});
    TrailScope undo;
    if (!unify(new_term, Term::compound(channel_is, {reference_term})) || !unify(again, Term::integer(0))) return false;
    undo.keep();
    return true;
}

bool rewrite_dies_of(const Term& s, const Term& new_term, const Term& again) {
    const Term& in = s.arg(0).deref();
    if (!in.is_compound(input, 4)) return false;
    TrailScope undo;
    // The dies_of wrapper is dropped and the type replaced by boolean. Again is 1 because the
    // result is an input term that still needs its own path.
    const Term read_as_boolean = Term::compound(input, {in.arg(0), in.arg(1), in.arg(2), Term(boolean)});
    if (!unify(new_term, read_as_boolean) || !unify(again, Term::integer(1))) return false;
    undo.keep();
    return true;
}

bool is_current_step(const Term& arg) {
    const Term& a = arg.deref();
    return (a.is_int() && a.as_int() == 0) || a.is_atom(atoms::empty);
}

bool rewrite_time(const Term& s, const Term& step, const Term& new_term, const Term& again) {
    if (!is_current_step(s.arg(0))) return false;
    TrailScope undo;
    // The functor is kept, so time(0) becomes time(Step) and dt(0) becomes dt(Step).
    if (!unify(new_term, Term::compound(s.name(), {step})) || !unify(again, Term::integer(0))) return false;
    undo.keep();
    return true;
}

bool less_than_one(const Term& n) {
    const Term& v = n.deref();
    return v.is_int() ? v.as_int() < 1 : v.as_float() < 1.0;
}

// prev(2) becomes last(prev(1)), then last(last(prev(0))), then last(last(Target)). An argument
// below 1, negative ones included, gives Target at once, so prev(1.5) ends as last(Target).
bool rewrite_prev(const Term& s, const Datum& d, const Term& new_term, const Term& again) {
    const Term n = evaluate(s.arg(0));
    Term replacement = d.target;
    if (!less_than_one(n)) {
        const Term one_less = evaluate(Term::compound(minus, {n, Term::integer(1)}));
        replacement = Term::compound(last, {Term::compound(prev, {one_less})});
    }
    TrailScope undo;
    // Again is 1 for both outcomes, since the target is an element without its path and last/1
    // still holds a prev/1.
    if (!unify(new_term, replacement) || !unify(again, Term::integer(1))) return false;
    undo.keep();
    return true;
}

}  // namespace

bool insert_paths(const Term& datum, const Term& sub, const Term& new_term, const Term& again) {
    const auto d = datum_of(datum);
    if (!d) return false;
    const Term& s = sub.deref();
    if (s.is_compound(input, 4)) {
        const Term& source = s.arg(1).deref();
        // An input term of another shape is refused here, which lets the rewriter reach an element
        // inside it.
        if (!is_element(source) || !s.arg(0).is_atom()) return false;
        return reference(*d, s.arg(0).as_atom(), source, s.arg(2).deref(), s.arg(3), new_term, again);
    }
    // A bare element is routed as it stands: in_hierarchy takes no part in the common-tail search,
    // and Via none accepts the source's path unchanged.
    if (is_element(s)) return reference(*d, in_hierarchy, s, Term(none), std::nullopt, new_term, again);
    if (s.is_compound(channel_is, 1)) return rewrite_channel(s, new_term, again);
    if (s.is_compound(dies_of, 1)) return rewrite_dies_of(s, new_term, again);
    if (s.is_compound(time_, 1) || s.is_compound(dt, 1)) return rewrite_time(s, d->step, new_term, again);
    if (s.is_compound(prev, 1)) return rewrite_prev(s, *d, new_term, again);
    return false;
}

}  // namespace eng
