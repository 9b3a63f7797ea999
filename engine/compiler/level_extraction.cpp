/*
 * Flattens the tree of submodel levels into one list of blocks, and afterwards puts the
 * intermediates made on the way back into the tree. A level's own instances are extracted first,
 * because their results are handed on to the extraction of its children, yet the output lists put
 * the children's entries in front. Bindings are kept only when the whole level succeeds, and the
 * level's function macros sit in the shared fact store just as long as its extraction runs.
 * merge_inters works later on the collected list and rebuilds the terms along a path instead of
 * changing the tree it was given.
 */
#include "compiler/level_extraction.h"

#include <vector>

#include "compiler/component_blocks.h"
#include "compiler/converted_blocks.h"
#include "compiler/external_code.h"
#include "compiler/submodel_extraction.h"
#include "equations/macro_table.h"
#include "model/node_vocabulary.h"
#include "terms/error.h"
#include "terms/fact_store.h"
#include "terms/order.h"
#include "terms/trail.h"
#include "terms/unify.h"

namespace eng {
namespace {

const Atom none("none");
const Atom instance_atom("instance");
const Atom internal_atom("internal");
const Atom constant_atom("constant");
const Atom inter_atom("inter");
const Atom model_atom("model");
const Atom submodel_atom("submodel");
const Atom xrefs_atom("xrefs");
const Atom sm_atom("sm");

// The shape is checked down to inter/3 because place() takes the context path out of the second
// field without looking again.
bool is_intermediate(const Term& t) {
    return t.is_compound(instance_atom, 5) && t.arg(0).deref().is_atom(internal_atom) &&
           t.arg(1).deref().is_compound(inter_atom, 3) && t.arg(4).deref().is_compound(atoms::minus, 2);
}
// The Units-Dims pair must be there, since merge_inters splits it into two separate fields.
bool is_constant(const Term& t) {
    return t.is_compound(instance_atom, 5) && t.arg(0).deref().is_atom(constant_atom) &&
           t.arg(4).deref().is_compound(atoms::minus, 2);
}
// Once this holds, a caller may go through xrefs/3 to the model/2 inside it without further tests;
// place() and extract_assignments both rely on that.
bool is_child_level(const Term& t) {
    return t.is_compound(instance_atom, 5) && t.arg(0).deref().is_atom(submodel_atom) &&
           t.arg(2).deref().is_compound(xrefs_atom, 3) && t.arg(2).deref().arg(0).deref().is_compound(model_atom, 2);
}

// The model with the intermediate placed at it or below it; empty when the
// tree cannot be read.
std::optional<Term> place(const Term& model, const Term& inter) {
    // Each call goes down one level and shortens the path. With the path [sm(b,..), sm(a,..)] and
    // a child a at the root, the root skips b, matches a and passes [sm(b,..)] on; level a then
    // matches b and passes [], so the intermediate is appended in b.
    const Term m = model.deref();
    std::vector<Term> instances, children, path;
    if (!m.is_compound(model_atom, 2) || !list_to_vector(m.arg(0), instances) ||
        !list_to_vector(m.arg(1), children) || !list_to_vector(inter.arg(1).deref().arg(0), path))
        return std::nullopt;
    // The path runs from the innermost entry outward, so the entries before the match lie inside
    // the child and those after it are dropped as already passed.
    for (std::size_t k = 0; k < path.size(); ++k) {
        const Term entry = path[k].deref();
        // Entries of other kinds name no level and are passed over, but they stay in the relative
        // path when they stand before the match.
        if (!entry.is_compound(sm_atom, 4)) continue;
        for (Term& child : children) {
            const Term c = child.deref();
            if (!is_child_level(c) || !identical(c.arg(3), entry.arg(0))) continue;
            const Term inner_path = Term::list(std::span<const Term>(path.data(), k));
            // The copy for the child keeps the target and Units-Dims; the expression and the other
            // two inter fields become fresh variables. An intermediate that is appended without
            // going down keeps its fields as they were.
            const Term relative = Term::compound(
                instance_atom, {Term(internal_atom), Term::compound(inter_atom, {inner_path, Term::var(), Term::var()}),
                                Term::var(), inter.arg(3), inter.arg(4)});
            const Term x = c.arg(2).deref();
            const auto child_model = place(x.arg(0), relative);
            if (!child_model) return std::nullopt;
            // The child is replaced in the local vector and a new model is built around it, so the
            // term passed in stays as it was and the siblings are shared.
            child = Term::compound(instance_atom,
                                   {c.arg(0), c.arg(1), Term::compound(xrefs_atom, {*child_model, x.arg(1), x.arg(2)}),
                                    c.arg(3), c.arg(4)});
            return Term::compound(model_atom, {m.arg(0), Term::list(children)});
        }
    }
    // Appending at the end keeps the intermediates of one level in the order in which they were
    // merged.
    instances.push_back(inter);
    return Term::compound(model_atom, {Term::list(instances), m.arg(1)});
}

// An empty result means no proper list, which callers must tell apart from an empty list.
std::optional<std::vector<Term>> items(const Term& list) {
    std::vector<Term> out;
    if (!list_to_vector(list, out)) return std::nullopt;
    return out;
}

void append(std::vector<Term>& to, const std::vector<Term>& more) { to.insert(to.end(), more.begin(), more.end()); }

// A level's function definitions, as macros of category in(Path) for as
// long as the level and the levels below it are extracted.  They go
// however the extraction ends, so that a failed or aborted build leaves
// none behind for the next one: each is held as it is stored, so that
// taking them away asks for no memory, which may be what ended it.
class LevelMacros {
public:
    explicit LevelMacros(const Term& path) : category_(Term::compound("in", {path})) {}
    ~LevelMacros() {
        for (HeldFact& macro : held_) facts().retract_held(macro);
    }
    LevelMacros(const LevelMacros&) = delete;
    LevelMacros& operator=(const LevelMacros&) = delete;

    // A node without function definitions counts as success. When a definition is refused halfway,
    // those already stored are in held_ and go with the destructor.
    bool add(const Term& node) {
        const Term defns = Term::var();
        // This scope is not kept, so the lookup's bindings are gone on return and the macros have
        // to be stored before that.
        TrailScope look;
        if (!has_class_refinement(node, Term::compound("of", {Term::atom("function_defns"), defns}))) return true;
        const auto definitions = items(defns);
        if (!definitions) return false;
        for (const Term& d : *definitions)
            if (!add_macro(category_, d, held_)) return false;
        return true;
    }

private:
    Term category_;
    std::vector<HeldFact> held_;
};

}  // namespace

std::optional<LevelExtraction> extract_assignments(const Term& level, const Term& path, const Term& enclosing,
                                                   const Term& phase, const Term& swaps, const Term& in_scope,
                                                   const Term& names) {
    const Term l = level.deref();
    if (!is_child_level(l)) return std::nullopt;
    const Term model = l.arg(2).deref().arg(0).deref();
    const auto instances = items(model.arg(0));
    const auto children = items(model.arg(1));
    if (!instances || !children) return std::nullopt;

    // Declared before the macros, so on a failing exit the macros are retracted first and the
    // bindings undone after them.
    TrailScope undo;
    LevelMacros macros(path);
    if (!macros.add(l.arg(1))) return std::nullopt;

    // per_instance holds one list term for each instance, in the order of the instances, and goes
    // to the children; own_new is the same material flattened for the output.
    std::vector<Term> per_instance, own_new, own_blocks;
    for (const Term& i : *instances) {
        const Term added = Term::var(), blocks = Term::var();
        if (!get_assignment(i, path, phase, swaps, in_scope, names, added, blocks)) return std::nullopt;
        const auto a = items(added), b = items(blocks);
        if (!a || !b) return std::nullopt;
        per_instance.push_back(added.deref());
        append(own_new, *a);
        append(own_blocks, *b);
    }

    // The count starts at the level's own phase, so a level without children reports that. With
    // phase 2 and children reporting 1 and 3 it goes 2, 2, 3.
    LevelExtraction out{phase.deref(), {}, {}, {}};
    std::vector<std::vector<Term>> child_includes;
    for (const Term& child : *children) {
        const auto below = extract_submodel_assignment(child, *instances, per_instance, path, enclosing, swaps, phase,
                                                       names);
        if (!below) return std::nullopt;
        const auto larger = biggest(out.phase_count, below->phase_count);
        if (!larger) return std::nullopt;
        out.phase_count = *larger;
        child_includes.push_back(below->includes);
        append(out.new_instances, below->new_instances);
        append(out.blocks, below->blocks);
    }
    // biggest() tests for numbers only when there are children; this catches a phase that is no
    // number at a level without any.
    if (!out.phase_count.is_number()) return std::nullopt;
    out.includes = merge_child_includes(child_includes);
    append(out.new_instances, own_new);
    append(out.blocks, own_blocks);
    // Each earlier return leaves without this call, which is how a failure binds nothing.
    undo.keep();
    return out;
}

bool extract_assignments(const Term& level, const Term& path, const Term& enclosing, const Term& phase,
                         const Term& phase_count, const Term& swaps, const Term& in_scope, const Term& names,
                         const Term& includes, const Term& new_instances, const Term& blocks) {
    // The inner extraction has kept its bindings by the time the outputs are unified; this outer
    // scope takes them back too when an output does not match.
    TrailScope undo;
    const auto out = extract_assignments(level, path, enclosing, phase, swaps, in_scope, names);
    if (!out || !unify(phase_count, out->phase_count) || !unify(includes, Term::list(out->includes)) ||
        !unify(new_instances, Term::list(out->new_instances)) || !unify(blocks, Term::list(out->blocks)))
        return false;
    undo.keep();
    return true;
}

Term extract_action(const Term& block) {
    if (!is_block(block)) {
        if (block.is_var()) throw_instantiation_error();
        throw_type_error("make_block", block.deref());
    }
    // The fields are bound in place, so whoever shares the block sees it finished: make(_, _, C,
    // D, A) becomes make(none, []-_, C, D, A).
    const Term b = block.deref();
    if (b.arg(0).is_var()) bind(b.arg(0), Term(none));
    // The tail stays open in both cases, and a dependency list that is already set is left alone.
    const Term& deps = b.arg(1);
    if (deps.is_var())
        bind(deps, Term::compound(atoms::minus, {Term(atoms::nil), Term::var()}));
    else if (deps.is_compound(atoms::minus, 2) && deps.arg(0).is_var())
        bind(deps.arg(0), Term(atoms::nil));
    return b.arg(4);
}

std::optional<Term> biggest(const Term& a, const Term& b) {
    const Term x = a.deref(), y = b.deref();
    if (!x.is_number() || !y.is_number()) return std::nullopt;
    // Two integers are compared as integers, because large ones could become equal as doubles. The
    // result is one of the terms given, so 3 against 3.0 gives 3 and keeps its type.
    if (x.is_int() && y.is_int()) return x.as_int() < y.as_int() ? y : x;
    const double dx = x.is_int() ? double(x.as_int()) : x.as_float();
    const double dy = y.is_int() ? double(y.as_int()) : y.as_float();
    return dx < dy ? y : x;
}

std::optional<MergedInters> merge_inters(const Term& new_instances, const Term& model) {
    std::vector<Term> items, constants;
    if (!list_to_vector(new_instances, items)) return std::nullopt;
    Term tree = model.deref();
    if (!tree.is_compound(model_atom, 2)) return std::nullopt;
    // The tree is threaded through the loop, so each intermediate is placed in a tree that already
    // holds the earlier ones. One unreadable entry drops the whole result.
    for (const Term& item : items) {
        const Term i = item.deref();
        if (is_constant(i)) {
            const Term ud = i.arg(4).deref();
            // The instance's fields are reordered here: the units from the pair, the target as the
            // name, the dimensions from the pair, then the expression as the value.
            constants.push_back(Term::list({ud.arg(0), i.arg(3), ud.arg(1), i.arg(2)}));
        } else if (is_intermediate(i)) {
            const auto placed = place(tree, i);
            if (!placed) return std::nullopt;
            tree = *placed;
        } else {
            return std::nullopt;
        }
    }
    return MergedInters{tree, Term::list(constants)};
}

}  // namespace eng
