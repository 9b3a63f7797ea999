/*
 * Builds the nested tree of instance/5 terms for a whole model. instantiate_all starts at the top
 * submodel; instantiate_trees prepares each sibling through prepare_level, which calls instantiate
 * for the contents, and that calls instantiate_trees again for the submodels inside. Extras, the
 * instances made so far and the patterns that wait for them, are handed upwards, and
 * resolve_patterns unifies the two so that variables shared with the equations become real
 * storage. Most steps work under a trail scope that is kept only on success, so a plain failure
 * leaves no bindings behind.
 */
#include "compiler/instance_tree.h"

#include <bit>
#include <cmath>
#include <optional>
#include <unordered_map>
#include <vector>

#include "compiler/component_dispatch.h"
#include "equations/dimension_specs.h"
#include "equations/submodel_dimensions.h"
#include "expressions/context_paths.h"
#include "expressions/path_sections.h"
#include "model/captions.h"
#include "model/class_catalogue.h"
#include "model/containment.h"
#include "model/drawing_containment.h"
#include "model/hosts_and_ghosts.h"
#include "model/link_chains.h"
#include "model/link_vocabulary.h"
#include "model/node_vocabulary.h"
#include "model/submodel_kinds.h"
#include "support/atom_helpers.h"
#include "terms/error.h"
#include "terms/order.h"
#include "terms/unify.h"

namespace eng {

namespace {

const Atom instance("instance");
const Atom model("model");
const Atom xrefs("xrefs");
const Atom base("base");
const Atom elt("elt");
const Atom n_made("n_made");
const Atom max_name("max");
const Atom input("input");
const Atom in_hierarchy("in_hierarchy");
const Atom none("none");
const Atom int_("int");
const Atom value_name("value");
const Atom minus("-");
const Atom of("of");
const Atom from("from");
const Atom to("to");
const Atom submodel_class("submodel");
const Atom function_class("function");
const Atom relation_type("relation");
const Atom value_outside("value_outside");
const Atom has_function("has_function");
const Atom separate("separate");
const Atom instantiation_failure("instantiation_failure");
const Atom lost_it("Lost it for some unknown reason during instantiation.");

Term ends(const Term& f, const Term& t) { return Term::compound(to, {Term::compound(from, {f}), t}); }

// Each answer of a relation, collected as the values of one term and
// made a sorted set.
std::vector<Term> sorted_set(const Term& shown, FunctionRef<bool(Cont)> relation) {
    std::vector<Term> out;
    relation([&] {
        // Dereferenced inside the callback, because the binding is gone once the search moves to
        // its next answer. Returning false asks for that next answer.
        out.push_back(shown.deref());
        return false;
    });
    sort_terms(out, true);
    return out;
}

bool has_the_class(const Term& node, Atom cls) {
    const Term c = Term::var();
    TrailScope undo;
    return has_class(node, c) && c.deref().is_atom(cls);
}

bool built_separately(const Term& node) {
    TrailScope undo;
    return has_class_refinement(node, Term::compound(of, {Term(separate), Term::integer(1)}));
}

bool is_of(const Term& element, Atom sort) {
    const Term e = element.deref();
    return e.is_atom() && element_has_sort(e.as_atom(), sort);
}

// The Node field of an instance term that can key the index: a ground
// Node of a complete instance/5 term.
std::optional<Term> index_key(const Term& item) {
    const Term t = item.deref();
    if (!t.is_compound(instance, 5)) return std::nullopt;
    const Term node = t.arg(1).deref();
    // A Node that still holds a variable could unify with instances filed under other Nodes, and a
    // lookup by key would miss them.
    if (!is_ground(node)) return std::nullopt;
    return node;
}

// A hash of a ground term under which identical terms (equal in the
// standard order) hash alike.
struct GroundHash {
    std::size_t operator()(const Term& term) const {
        const Term& t = term.deref();
        auto mix = [](uint64_t h, uint64_t v) { return (h ^ v) * 0x9E3779B97F4A7C15ULL; };
        switch (t.tag()) {
        // Keys are ground, so this case is not met through index_key; it only keeps the switch
        // complete.
        case Kind::Var: return 0;
        case Kind::Atom: return mix(1, t.as_atom().index());
        case Kind::Int: return mix(2, static_cast<uint64_t>(t.as_int()));
        // NaNs can differ in their bits, so they all hash as one value.
        case Kind::Float: return mix(3, std::isnan(t.as_float()) ? 0 : std::bit_cast<uint64_t>(t.as_float()));
        case Kind::Compound: break;
        }
        // Each argument is mixed into the running hash in turn, so f(a, b) and f(b, a) normally
        // differ. A collision costs only time, as SameTerm makes the final decision.
        uint64_t h = mix(mix(4, t.name().index()), t.arity());
        for (unsigned i = 0; i < t.arity(); ++i) h = mix(h, (*this)(t.arg(i)));
        return h;
    }
};

struct SameTerm {
    // A comparison by identity binds nothing, which a lookup by unification could do.
    bool operator()(const Term& a, const Term& b) const { return identical(a, b); }
};

std::optional<std::vector<Term>> elements(const Term& list) {
    std::vector<Term> out;
    // An empty optional means no proper list; the empty list gives an empty vector, so callers can
    // tell the two apart.
    if (!list_to_vector(list, out)) return std::nullopt;
    return out;
}

}  // namespace

bool is_instance(const Term& kind, const Term& node, const Term& expr, const Term& target, const Term& units_dims,
                 const Term& inst) {
    // Works in both directions: an unbound inst becomes the new term, and a bound one has its five
    // fields unified with the arguments.
    return unify(inst, Term::compound(instance, {kind, node, expr, target, units_dims}));
}

Term instance_term(const Term& kind, const Term& node, const Term& expr, const Term& target, const Term& units_dims) {
    return Term::compound(Atom("instance"), {kind, node, expr, target, units_dims});
}

bool instance_type(const Term& inst, const Term& kind) {
    const Term t = inst.deref();
    return t.is_compound(instance, 5) && unify(kind, t.arg(0));
}

bool counts_as_outside(const Term& component) {
    const Term host = Term::var();
    TrailScope undo;
    // The continuation turns down a host without the sort, so the search goes on to any further
    // host; the scope then drops the host's binding.
    return get_host(component, host, [&] { return is_of(host, value_outside); });
}

// Offers the components to be instantiated at the submodel's level: first its own, then those of
// the populations in it that count as outside. A component X outside its population P is thus
// skipped when P is the submodel and offered when the submodel is the one around P. Each group is
// collected before it is offered, so k never runs inside the search.
bool contents(const Term& submodel, const Term& component, Cont k) {
    const Term c = Term::var();
    std::vector<Term> own;
    find_all_comps(submodel, c, [&] {
        const Term x = c.deref();
        if ((is_of(x, has_function) || has_the_class(x, function_class) || built_separately(x)) &&
            !counts_as_outside(x))
            own.push_back(x);
        return false;
    });
    // A true from k ends the enumeration at once; false moves on to the next component.
    for (const Term& x : own)
        if (offer([&] { return unify(component, x); }, k)) return true;
    std::vector<Term> populations;
    const Term part = Term::var();
    has_part(submodel, part, [&] {
        const Term p = part.deref();
        if (is_population(p) && !built_separately(p)) populations.push_back(p);
        return false;
    });
    for (const Term& p : populations) {
        std::vector<Term> outside;
        const Term x = Term::var();
        find_all_comps(p, x, [&] {
            if (counts_as_outside(x)) outside.push_back(x.deref());
            return false;
        });
        for (const Term& o : outside)
            if (offer([&] { return unify(component, o); }, k)) return true;
    }
    return false;
}

// The submodel is part of the relation's form; the links alone give the
// references.
bool make_base_refs(const Term& /*submodel*/, const Term& links, const Term& refs) {
    const auto items = elements(links);
    if (!items) return false;
    TrailScope undo;
    std::vector<Term> out;
    for (const Term& link : *items) {
        const Term source = Term::var();
        // One link without a source fails the whole list, and the scope undoes what was bound. The
        // references keep the order of the links, and their third field is left open.
        if (!is_connector(link, ends(source, Term::var()))) return false;
        out.push_back(Term::compound(base, {source, link, Term::var()}));
    }
    if (!unify(refs, Term::list(out))) return false;
    undo.keep();
    return true;
}

// Adds items to the front of into, but unifies an item with a matching element instead of adding
// it. With items [instance(_, f, _, T, _)] and into holding instance(function, f, E, elt(P, N, U),
// U), the pattern matches, T becomes elt(P, N, U) and the result is into alone. The bindings are
// the real gain, since T also stands in the expression that reads f.
std::optional<Term> resolve_patterns(const Term& items, const Term& into) {
    const auto added = elements(items);
    const auto held = elements(into);
    // False when either argument is no proper list. The loop tests indexable first, so it never
    // looks into an empty optional. A single item without a ground Node sends the whole job to
    // merge_lists.
    bool indexable = added && held;
    for (const auto* list : {&added, &held})
        for (std::size_t i = 0; indexable && i < (*list)->size(); ++i) indexable = index_key((**list)[i]).has_value();
    if (!indexable) {
        const Term out = Term::var();
        if (!merge_lists(items, into, out)) return std::nullopt;
        return out.deref();
    }
    // Only instances of the same Node can unify, so each is looked for
    // among its Node's bucket, kept in the order of the list being built.
    struct Bucket {
        std::vector<Term> put_in_front;  // newest last
        std::vector<Term> held;
        bool unifies_with_one(const Term& item) const {
            // The first match wins and its bindings stay, so the order matters: newest first, then
            // the held ones, which is how the elements stand in the list being built.
            for (auto b = put_in_front.rbegin(); b != put_in_front.rend(); ++b)
                if (unify(item, *b)) return true;
            for (const Term& b : held)
                if (unify(item, b)) return true;
            return false;
        }
    };
    std::unordered_map<Term, Bucket, GroundHash, SameTerm> buckets(held->size() + added->size());
    // The keys are ground, so the bindings made by the unifications below cannot change the hash
    // of an entry already filed.
    for (const Term& h : *held) buckets[*index_key(h)].held.push_back(h);
    std::vector<Term> put_in_front;
    // Taken last to first, as the new items are later consed on in the same order. With added [a,
    // b], held [c] and no matches, b goes in front of c and then a in front of b, which gives [a,
    // b, c].
    for (auto it = added->rbegin(); it != added->rend(); ++it) {
        Bucket& bucket = buckets[*index_key(*it)];
        if (bucket.unifies_with_one(*it)) continue;
        bucket.put_in_front.push_back(*it);
        put_in_front.push_back(*it);
    }
    Term out = into;
    for (const Term& item : put_in_front) out = Term::cons(item, out);
    return out;
}

bool instantiate_node(const Term& node, const Term& instances, const Term& path, const Term& extras) {
    TrailScope undo;
    const Term kind = Term::var();
    const Term own = Term::var(), patterns = Term::var();
    // The type is asked for only when the node has no class; if instance_of then fails for the
    // class, the type is not tried. A node that gets no instance raises an error with its caption
    // rather than returning false.
    if (!(has_class(node, kind) || has_type(node, kind)) || !instance_of(kind, node, path, own, patterns)) {
        const Term caption = Term::var();
        caption_for(node, caption);
        raise_exception(Term::compound(instantiation_failure, {caption}));
    }
    std::vector<Term> gathered;
    const auto own_items = elements(own), pattern_items = elements(patterns);
    if (!own_items || !pattern_items) return false;
    // The node's own instances go into the extras along with its patterns, so that patterns of
    // other nodes can find them there.
    gathered = *own_items;
    gathered.insert(gathered.end(), pattern_items->begin(), pattern_items->end());
    if (!unify(instances, own) || !unify(extras, Term::list(gathered))) return false;
    undo.keep();
    return true;
}

bool instantiate_nodes(const Term& nodes, const Term& instances, const Term& path, const Term& extras0,
                       const Term& extras) {
    const auto items = elements(nodes);
    if (!items) return false;
    TrailScope undo;
    std::vector<Term> all_instances, all_extras;
    for (const Term& n : *items) {
        const Term own = Term::var(), node_extras = Term::var();
        if (!instantiate_node(n, own, path, node_extras)) return false;
        std::vector<Term> part;
        if (!list_to_vector(own, part)) return false;
        all_instances.insert(all_instances.end(), part.begin(), part.end());
        part.clear();
        if (!list_to_vector(node_extras, part)) return false;
        all_extras.insert(all_extras.end(), part.begin(), part.end());
    }
    // Resolving the nodes' extras one node at a time, the last first, is
    // resolving them all together.
    const auto merged = resolve_patterns(Term::list(all_extras), extras0);
    if (!merged || !unify(instances, Term::list(all_instances)) || !unify(extras, *merged)) return false;
    undo.keep();
    return true;
}

bool instantiate(const Term& submodel, const Term& model_term, const Term& path, const Term& extras) {
    TrailScope undo;
    const Term c = Term::var();
    const std::vector<Term> level_contents = sorted_set(c, [&](Cont k) { return contents(submodel, c, k); });
    std::vector<Term> children;
    const Term y = Term::var();
    find_all_comps(submodel, y, [&] {
        // The children are the submodels among the components, and also those that are parts of a
        // function component. The sort below removes any found both ways.
        const Term comp = y.deref();
        if (has_the_class(comp, submodel_class)) children.push_back(comp);
        if (has_the_class(comp, function_class)) {
            const Term part = Term::var();
            has_part(comp, part, [&] {
                if (has_the_class(part, submodel_class)) children.push_back(part.deref());
                return false;
            });
        }
        return false;
    });
    sort_terms(children, true);
    const Term child_instances = Term::var(), nmade = Term::var(), sub_extras = Term::var();
    // The children come before this level's own nodes because their extras are the list into which
    // the nodes' extras are resolved. They get this level's path unchanged; prepare_level adds
    // each child's own section.
    if (!instantiate_trees(Term::list(children), child_instances, nmade, path, sub_extras)) return false;
    const Term content_instances = Term::var();
    if (!instantiate_nodes(Term::list(level_contents), content_instances, path, sub_extras, extras)) return false;
    std::vector<Term> level_instances, part;
    if (!list_to_vector(nmade, level_instances) || !list_to_vector(content_instances, part)) return false;
    // The count instances of the children stand ahead of the level's other instances, while the
    // children themselves form the second argument of model/2.
    level_instances.insert(level_instances.end(), part.begin(), part.end());
    if (!unify(model_term, Term::compound(model, {Term::list(level_instances), child_instances}))) return false;
    undo.keep();
    return true;
}

namespace {

// One prepared submodel level: its instance, its own extras and, for a
// count given by a value, its n_made instance and the pattern naming V.
struct Level {
    Term submodel;
    Term instance_term;
    Term sub_extras;
    Term specs;
};

// The relation arcs drawn from the submodel, as base(End, Arc, _), a
// sorted set.
std::optional<Term> relation_refs(const Term& submodel) {
    std::vector<Term> arcs;
    const Term arc = Term::var();
    is_connector(arc, ends(submodel, Term::var()), [&] {
        arcs.push_back(arc.deref());
        return false;
    });
    std::vector<Term> refs;
    for (const Term& a : arcs) {
        const Term type = Term::var();
        TrailScope undo;
        // The scope is opened anew for each arc, so the type and end bound for one do not carry
        // over to the next. Arcs of other types are skipped, but a relation without a far end
        // fails the whole level.
        if (!has_type(a, type) || !type.deref().is_atom(relation_type)) continue;
        const Term end = Term::var();
        if (!connects(a, submodel, end)) return std::nullopt;
        refs.push_back(Term::compound(base, {end.deref(), a, Term::var()}));
    }
    sort_terms(refs, true);
    return Term::list(refs);
}

// Steps that make a submodel level; empty when one of them fails.
std::optional<Level> prepare_level(const Term& s, const Term& path) {
    // The instance is filled in last, since it needs the finished contents. Bindings made here are
    // not undone on failure; the caller raises an error in that case.
    Level level{s, Term(), Term::var(), Term::var()};
    if (!get_node_size(s, level.specs)) return std::nullopt;
    const Term outer = Term::var();
    if (!pointer_from(path, outer)) return std::nullopt;
    const Term id = Term::var(), section = Term::var();
    if (!path_section_for(s, id, level.specs, section, outer, Term::var())) return std::nullopt;
    std::vector<Term> level_path;
    if (!list_to_vector(section, level_path)) return std::nullopt;
    // The new section goes in front of the enclosing path, so paths run from the innermost level
    // outwards. The contents use this longer path, whereas the count made in instantiate_trees is
    // stored under the enclosing one.
    const Term s_path = Term::list(level_path, path);
    const Term model_term = Term::var();
    if (!instantiate(s, model_term, s_path, level.sub_extras)) return std::nullopt;
    const Term links = Term::var(), base_refs = Term::var();
    if (!list_links(s, links) || !make_base_refs(s, links, base_refs)) return std::nullopt;
    const auto relations = relation_refs(s);
    if (!relations) return std::nullopt;
    // The target is the id from path_section_for, and the units stay open, with the size specs in
    // the place of the dimensions.
    level.instance_term = Term::compound(
        instance, {Term(submodel_class), s, Term::compound(xrefs, {model_term, base_refs, *relations}), id,
                   Term::compound(minus, {Term::var(), level.specs})});
    return level;
}

// The component whose value gives the submodel's count, when it is given
// by exactly one.
std::optional<Term> count_source(const Term& s, const Term& specs) {
    const Term sizes = Term::var();
    TrailScope undo;
    if (!get_actual_sizes(s, specs, Quoting::bare, sizes, Term::var(), Term::var())) return std::nullopt;
    const Term list = sizes.deref();
    // Exactly one size is wanted: [value(V)] gives V, while [], a list of two sizes or a single
    // size of another form gives nothing, and no count instance is made.
    if (!list.is_cons() || !list.arg(1).deref().is_nil()) return std::nullopt;
    const Term only = list.arg(0).deref();
    if (!only.is_compound(value_name, 1)) return std::nullopt;
    return only.arg(0).deref();
}

// The count of instances made for a submodel, read from the value stored
// at Target and kept in the enclosing level.
Term count_instance(const Term& submodel, const Term& path, const Term& target) {
    // The count is an integer without dimensions, and max with 0 keeps it from going negative: a
    // stored -3 gives 0 instances. The node n_made(Submodel) differs from the submodel itself, so
    // the two instances are filed under different keys.
    const Term int_units = Term::compound(minus, {Term(int_), Term(atoms::nil)});
    const Term read = Term::compound(input, {Term(in_hierarchy), target, Term(none), Term(int_)});
    return Term::compound(instance, {Term(function_class), Term::compound(n_made, {submodel}),
                                     Term::compound(max_name, {Term::integer(0), read}),
                                     Term::compound(elt, {path, Term::var(), int_units}), int_units});
}

}  // namespace

// Works in three passes: prepare all the siblings, add the count instances, then resolve all their
// extras at once. A list that is not proper or a level that cannot be prepared raises an error,
// while failing to unify with the caller's terms only returns false.
bool instantiate_trees(const Term& submodels, const Term& instances, const Term& nmade, const Term& path,
                       const Term& extras) {
    const auto items = elements(submodels);
    if (!items) raise_exception(Term(lost_it));
    TrailScope undo;
    std::vector<Level> levels;
    for (const Term& s : *items) {
        auto level = prepare_level(s, path);
        if (!level) raise_exception(Term(lost_it));
        levels.push_back(std::move(*level));
    }
    // The counts are read from the last sibling to the first, as the
    // siblings' walk returns.
    std::vector<std::vector<Term>> level_extras(levels.size());
    std::vector<Term> counts(levels.size());
    for (std::size_t i = levels.size(); i-- > 0;) {
        const Level& level = levels[i];
        std::vector<Term>& own = level_extras[i];
        if (const auto v = count_source(level.submodel, level.specs)) {
            // The same variable is the target read by the count and the storage in the pattern for
            // V. Once that pattern meets V's instance, the count reads from V's storage.
            const Term t = Term::var();
            counts[i] = count_instance(level.submodel, path, t);
            own.push_back(counts[i]);
            own.push_back(Term::compound(instance, {Term::var(), *v, Term::var(), t, Term::var()}));
        }
        own.push_back(level.instance_term);
        std::vector<Term> sub;
        if (!list_to_vector(level.sub_extras, sub)) return false;
        own.insert(own.end(), sub.begin(), sub.end());
    }
    std::vector<Term> all_extras, made, level_instances;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        all_extras.insert(all_extras.end(), level_extras[i].begin(), level_extras[i].end());
        // An entry that was never set is no compound, which marks a sibling without a count. The
        // instances in nmade therefore follow the order of the siblings but can be fewer.
        if (counts[i].is_compound()) made.push_back(counts[i]);
        level_instances.push_back(levels[i].instance_term);
    }
    // Resolving each sibling's extras into those of the siblings after it
    // is resolving them all together.
    const auto merged = resolve_patterns(Term::list(all_extras), Term(atoms::nil));
    if (!merged || !unify(instances, Term::list(level_instances)) || !unify(nmade, Term::list(made)) ||
        !unify(extras, *merged))
        return false;
    undo.keep();
    return true;
}

bool instantiate_all(const Term& top, const Term& root) {
    TrailScope undo;
    const Term top_instance = Term::var(), tree_extras = Term::var();
    // The fixed [] for nmade means that a top submodel whose count is given by a value cannot
    // match, and the whole call returns false. The path is empty because nothing encloses the top.
    if (!instantiate_trees(Term::list({top}), Term::list({top_instance}), Term(atoms::nil), Term(atoms::nil),
                           tree_extras))
        return false;
    const Term c = Term::var();
    std::vector<Term> outside = sorted_set(c, [&](Cont k) {
        // Components of the top that count as outside have no enclosing level whose contents could
        // offer them, so they are collected here. A false from either test keeps the search going.
        return find_all_comps(top, c, [&] { return counts_as_outside(c) && k(); });
    });
    Term outside_instances(atoms::nil);
    if (!outside.empty()) {
        const Term made = Term::var();
        TrailScope attempt;
        // The merged extras are dropped, since only the bindings matter: patterns left over from
        // the tree that name an outside node are resolved here. If this returns false, the attempt
        // is undone and the root gets [] as its own instances; an error raised inside still goes
        // through.
        if (instantiate_nodes(Term::list(outside), made, Term(atoms::nil), tree_extras, Term::var())) {
            attempt.keep();
            outside_instances = made.deref();
        }
    }
    if (!unify(root, Term::compound(model, {outside_instances, Term::list({top_instance})}))) return false;
    undo.keep();
    return true;
}

}  // namespace eng
