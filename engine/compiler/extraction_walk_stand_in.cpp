/*
 * Walks the instance tree by mutual recursion: extract_level compiles a level's own instances and
 * calls extract_child for each child, which builds the child's loop section and path and calls
 * extract_level again. Results travel upwards in Extracted records, with external code joined in
 * on the way. Any unsupported shape or failed step returns false through all levels, so there is
 * no partial result. Only the entry point unifies the collected lists with the caller's terms,
 * after the whole walk has succeeded.
 */
#include "compiler/extraction_walk_stand_in.h"

#include <vector>

#include "compiler/component_blocks.h"
#include "compiler/external_code.h"
#include "compiler/loop_names.h"
#include "editing/submodel_settings.h"
#include "expressions/context_paths.h"
#include "expressions/path_sections.h"
#include "model/captions.h"
#include "model/node_vocabulary.h"
#include "model/submodel_kinds.h"
#include "terms/order.h"
#include "terms/unify.h"

namespace eng {

namespace {

const Atom instance_atom("instance");
const Atom submodel_atom("submodel");
const Atom xrefs_atom("xrefs");
const Atom model_atom("model");
const Atom sm_atom("sm");
const Atom fm_loop_atom("fm_loop");
const Atom al_function_atom("al_function");

// What one level hands to its parent. It is meaningful only when the function filling it returned
// true.
struct Extracted {
    Term phase_count;
    std::vector<Term> includes;
    std::vector<Term> new_instances;
    std::vector<Term> blocks;
};

// Declared ahead because extract_child and extract_level call each other.
bool extract_level(const Term& level, const Term& path, const Term& enclosing, const Term& phase,
                   const Term& swaps, const Term& in_scope, const Term& names, Extracted& out);

bool vector_of(const Term& list, std::vector<Term>& out) { return list_to_vector(list, out); }

bool append_list(const Term& list, std::vector<Term>& out) {
    std::vector<Term> items;
    if (!list_to_vector(list, items)) return false;
    out.insert(out.end(), items.begin(), items.end());
    return true;
}

// A class refinement's value, if the node has it.
std::optional<Term> refinement(const Term& node, const char* key) {
    // The value is left open in the of(Key, Value) pattern, so the lookup itself fills it in.
    const Term value = Term::var();
    if (!has_class_refinement(node, Term::compound("of", {Term::atom(key), value}))) return std::nullopt;
    return value.deref();
}

// Children the stand-in cannot extract: instances that come and go, those
// whose membership needs loop blocks, and fragments, whose equations see
// the intermediates of a component of the parent.
bool beyond_reach(const Term& node, const std::vector<Term>& child_instances) {
    // These tests look at the node alone; the unbound variable lets builtin_nbr_refs succeed with
    // whatever references it finds.
    if (variable_size(node) || by_record(node) || from_value(node) || builtin_nbr_refs(node, Term::var()))
        return true;
    // A fragment is recognised by its caption: .frag anywhere in the text counts, so both a.frag
    // and a.frag2 are turned away. A node without an atom as caption passes this test.
    const Term caption = Term::var();
    if (caption_for(node, caption) && caption.deref().is_atom() &&
        caption.deref().as_atom().text().find(".frag") != std::string::npos)
        return true;
    // One al_function instance directly in the child is enough to refuse it; deeper ones are met
    // when the recursion reaches their own level.
    for (const Term& i : child_instances)
        if (i.deref().is_compound(instance_atom, 5) && i.deref().arg(0).is_atom(al_function_atom)) return true;
    return false;
}

bool extract_child(const Term& child, const Term& path, const Term& enclosing, const Term& phase,
                   const Term& swaps, const Term& names, Extracted& out) {
    const Term& c = child.deref();
    if (!c.is_compound(instance_atom, 5) || !c.arg(0).is_atom(submodel_atom)) return false;
    const Term& node = c.arg(1).deref();
    const Term& xrefs = c.arg(2).deref();
    if (!xrefs.is_compound(xrefs_atom, 3) || !xrefs.arg(0).deref().is_compound(model_atom, 2)) return false;
    std::vector<Term> child_instances, in_refs, out_refs;
    if (!vector_of(xrefs.arg(0).deref().arg(0), child_instances)) return false;
    // Relation links need the swaps and waits between levels.
    if (!vector_of(xrefs.arg(1), in_refs) || !vector_of(xrefs.arg(2), out_refs)) return false;
    // Both reference lists must be empty, so a child linked to other levels is refused before
    // anything is built for it.
    if (!in_refs.empty() || !out_refs.empty() || beyond_reach(node, child_instances)) return false;

    // The variables are filled in sequence: the outer pointer from the parent path and the
    // dimensions from the second half of the instance's last argument, both of which
    // path_section_for takes to give the section and the child's own pointer.
    const Term child_phase = Term::var();
    const Term outer = Term::var();
    const Term pointer = Term::var();
    const Term section = Term::var();
    const Term dims = Term::var();
    if (!time_step_for(node, phase, child_phase) || !pointer_from(path, outer)) return false;
    if (!unify(c.arg(4), Term::compound("-", {Term::var(), dims}))) return false;
    if (!path_section_for(node, c.arg(3), dims, section, outer, pointer)) return false;
    // The section must open with an sm/4 whose last argument is an fm_loop/4, the only loop kind
    // handled here. Its first argument holds the loop variables named next.
    const Term& head = section.deref();
    if (!head.is_cons() || !head.arg(0).deref().is_compound(sm_atom, 4)) return false;
    const Term& kind = head.arg(0).deref().arg(3).deref();
    if (!kind.is_compound(fm_loop_atom, 4)) return false;
    // The indices come from the parent path, before the child's section is added, so the child's
    // loop variables are named with the surrounding loops in view.
    const Term outer_indices = Term::var();
    if (!get_dims_from_loops(path, Term::var(), outer_indices) || !name_loop_vars(kind.arg(0), outer_indices))
        return false;
    std::vector<Term> section_entries;
    if (!vector_of(section, section_entries)) return false;
    // The section's entries go in front of the parent path, which keeps the innermost loop first
    // and shares the parent's path as the tail.
    const Term new_path = Term::list(section_entries, path);

    // The child gets its own phase, itself at the head of the enclosing list, and an empty
    // in-scope list: the parent's in-scope terms are not passed down.
    Extracted inner;
    if (!extract_level(child, new_path, Term::cons(child, enclosing), child_phase, swaps, Term(atoms::nil), names,
                       inner))
        return false;
    // The loop block list is empty because children needing such blocks were refused above, so the
    // joined blocks are those of the level, plus the call if there is one.
    ExternalLevel external{c.arg(3), new_path, child_phase, pointer, inner.includes, {}, inner.blocks};
    // A node without the external_code refinement is given the empty list, which makes the step a
    // plain pass-through. A refinement that names a file but no procedure fails the child.
    const auto joined = external_code_step(refinement(node, "external_code").value_or(Term(atoms::nil)), external);
    if (!joined) return false;
    // Phase count and new instances come straight from the recursion; only includes and blocks can
    // be altered by the external step.
    out.phase_count = inner.phase_count;
    out.includes = joined->includes;
    out.new_instances = std::move(inner.new_instances);
    out.blocks = joined->blocks;
    return true;
}

bool extract_level(const Term& level, const Term& path, const Term& enclosing, const Term& phase,
                   const Term& swaps, const Term& in_scope, const Term& names, Extracted& out) {
    const Term& l = level.deref();
    if (!l.is_compound(instance_atom, 5) || !l.arg(0).is_atom(submodel_atom)) return false;
    const Term& xrefs = l.arg(2).deref();
    if (!xrefs.is_compound(xrefs_atom, 3) || !xrefs.arg(0).deref().is_compound(model_atom, 2)) return false;
    // Refused before any instance is compiled, since definitions local to the level are not
    // handled.
    if (refinement(l.arg(1), "function_defns")) return false;
    std::vector<Term> instances, children;
    if (!vector_of(xrefs.arg(0).deref().arg(0), instances) || !vector_of(xrefs.arg(0).deref().arg(1), children))
        return false;

    // The level's own results are held apart so that they can be appended after those of the
    // children, although they are compiled first.
    std::vector<Term> own_new, own_blocks;
    for (const Term& instance : instances) {
        const Term made = Term::var();
        const Term blocks = Term::var();
        if (!get_assignment(instance, path, phase, swaps, in_scope, names, made, blocks)) return false;
        if (!append_list(made, own_new) || !append_list(blocks, own_blocks)) return false;
    }
    // Starts from the level's own phase and grows with each child's count, which already covers
    // its descendants: phase 1 with children reporting 3 and 2 gives 3. Terms that are not numbers
    // leave the maximum as it is.
    Term phase_count = phase.deref();
    std::vector<std::vector<Term>> child_includes;
    for (const Term& child : children) {
        Extracted e;
        if (!extract_child(child, path, enclosing, phase, swaps, names, e)) return false;
        const Term& p = e.phase_count.deref();
        if (p.is_number() && phase_count.is_number() && compare(p, phase_count) > 0) phase_count = p;
        // Includes are kept per child instead of being appended, because the merge needs to know
        // where each child's list begins and ends.
        child_includes.push_back(std::move(e.includes));
        out.new_instances.insert(out.new_instances.end(), e.new_instances.begin(), e.new_instances.end());
        out.blocks.insert(out.blocks.end(), e.blocks.begin(), e.blocks.end());
    }
    out.phase_count = phase_count;
    out.includes = merge_child_includes(child_includes);
    out.new_instances.insert(out.new_instances.end(), own_new.begin(), own_new.end());
    out.blocks.insert(out.blocks.end(), own_blocks.begin(), own_blocks.end());
    return true;
}

}  // namespace

bool extract_assignments_stand_in(const Term& level, const Term& path, const Term& enclosing, const Term& phase,
                                  const Term& phase_count, const Term& swaps, const Term& in_scope,
                                  const Term& names, const Term& includes, const Term& new_instances,
                                  const Term& blocks) {
    Extracted out;
    if (!extract_level(level, path, enclosing, phase, swaps, in_scope, names, out)) return false;
    // Each output is unified, so an argument the caller has already bound acts as a check and a
    // mismatch makes the whole call false.
    return unify(phase_count, out.phase_count) && unify(includes, Term::list(out.includes)) &&
           unify(new_instances, Term::list(out.new_instances)) && unify(blocks, Term::list(out.blocks));
}

}  // namespace eng
