/*
 * Takes one child submodel from its instance term to the includes, new instances and blocks handed
 * back to the parent level. The order matters: the context path and its pointers come first, the
 * swaps are computed against the extended chain of enclosing levels, the loop blocks are made from
 * those, and then the child's own level is extracted. The external code step comes last, since it
 * receives both the loop blocks and the blocks from below. One trail scope covers the work, so a
 * failing step returns empty with its bindings undone.
 */
#include "compiler/submodel_extraction.h"

#include <string>

#include "compiler/external_code.h"
#include "compiler/membership_blocks.h"
#include "compiler/swaps_and_waits.h"
#include "editing/submodel_settings.h"
#include "expressions/context_paths.h"
#include "expressions/path_sections.h"
#include "model/captions.h"
#include "model/node_vocabulary.h"
#include "model/submodel_kinds.h"
#include "terms/trail.h"
#include "terms/unify.h"

namespace eng {
namespace {

const Atom instance_atom("instance");
const Atom submodel_atom("submodel");
const Atom xrefs_atom("xrefs");
const Atom model_atom("model");
const Atom of_atom("of");

std::optional<std::vector<Term>> items(const Term& list) {
    std::vector<Term> out;
    if (!list_to_vector(list, out)) return std::nullopt;
    return out;
}

// A node that is not an atom gives no caption, which keeps caption_for from being called with an
// open node. The text is copied into a string before the scope unbinds the caption variable.
std::optional<std::string> caption_text(const Term& node) {
    if (!node.deref().is_atom()) return std::nullopt;
    const Term caption = Term::var();
    TrailScope undo;
    if (!caption_for(node, caption) || !caption.deref().is_atom()) return std::nullopt;
    return std::string(caption.deref().as_atom().text());
}

// A node without such references yields [], so the membership level gets a term either way.
Term interpretation_of(const Term& node) {
    const Term value = Term::var();
    TrailScope undo;
    if (!builtin_nbr_refs(node, value)) return Term(atoms::nil);
    return value.deref();
}

Term external_settings(const Term& node) {
    const Term value = Term::var();
    TrailScope undo;
    if (!has_class_refinement(node, Term::compound(of_atom, {Term::atom("external_code"), value})))
        return Term(atoms::nil);
    return value.deref();
}

std::vector<Term> joined(std::vector<Term> front, const std::vector<Term>& rest) {
    front.insert(front.end(), rest.begin(), rest.end());
    return front;
}

}  // namespace

Term fragment_scope(const Term& child_caption, const std::vector<Term>& instances,
                    const std::vector<Term>& new_per_instance) {
    const Term child = child_caption.deref();
    if (!child.is_atom()) return Term(atoms::nil);
    const std::string_view caption_of_child = child.as_atom().text();
    // The two lists are matched by position, and the loop ends with the shorter one. The first
    // match wins even when its own list of new instances is empty.
    for (std::size_t k = 0; k < instances.size() && k < new_per_instance.size(); ++k) {
        const Term i = instances[k].deref();
        if (!i.is_compound(instance_atom, 5)) continue;
        const Term kind = i.arg(0).deref();
        if (!kind.is_atom(Atom("function")) && !kind.is_atom(Atom("magnitude")) && !kind.is_atom(Atom("init_function")))
            continue;
        const auto caption = caption_text(i.arg(1));
        // The suffix is part of the prefix tested, which keeps similar captions apart: growth
        // matches growth.frag1 but not growth2.frag1.
        if (caption && caption_of_child.starts_with(*caption + ".frag")) return new_per_instance[k];
    }
    return Term(atoms::nil);
}

std::optional<LevelExtraction> extract_submodel_assignment(const Term& child, const std::vector<Term>& instances,
                                                           const std::vector<Term>& new_per_instance,
                                                           const Term& path, const Term& enclosing,
                                                           const Term& swaps, const Term& phase, const Term& names) {
    const Term c = child.deref();
    if (!c.is_compound(instance_atom, 5) || !c.arg(0).deref().is_atom(submodel_atom)) return std::nullopt;
    const Term x = c.arg(2).deref(), units_dims = c.arg(4).deref();
    // The argument reads that follow take these shapes for granted, so a child of another shape is
    // refused before anything is bound.
    if (!x.is_compound(xrefs_atom, 3) || !x.arg(0).deref().is_compound(model_atom, 2) ||
        !units_dims.is_compound(atoms::minus, 2))
        return std::nullopt;
    const Term node = c.arg(1).deref(), name = c.arg(3), dims = units_dims.arg(1);
    const auto child_instances = items(x.arg(0).deref().arg(0));
    const auto outer_levels = items(enclosing);
    const auto parent_swaps = items(swaps);
    if (!child_instances || !outer_levels || !parent_swaps) return std::nullopt;

    TrailScope undo;
    const auto caption = caption_text(node);
    if (!caption) return std::nullopt;
    // A result of [] is normal here, not a failure: the child then has no intermediates of a
    // parent equation in scope.
    const Term in_scope = fragment_scope(Term::atom_from_internal(*caption), instances, new_per_instance);

    const Term child_phase = Term::var(), pp = Term::var(), cp = Term::var(), section = Term::var();
    // pointer_from comes before path_section_for so that the new section hangs from the pointer of
    // the existing path, pp, on its outer side; cp is its inner pointer, for what lies inside the
    // child.
    if (!time_step_for(node, phase, child_phase) || !pointer_from(path, pp) ||
        !path_section_for(node, name, dims, section, pp, cp))
        return std::nullopt;
    const auto section_entries = items(section);
    const auto path_entries = items(path);
    if (!section_entries || !path_entries) return std::nullopt;
    // Paths run innermost first, so the child's section goes in front: a section [s] on a path [a,
    // b] gives [s, a, b].
    const Term new_path = Term::list(joined(*section_entries, *path_entries));

    // get_swaps_and_waits takes the head of this list as the submodel that owns the references, so
    // the child must come first.
    std::vector<Term> child_enclosing{c};
    child_enclosing.insert(child_enclosing.end(), outer_levels->begin(), outer_levels->end());
    const Term enclosing_term = Term::list(child_enclosing);
    const Term in_swaps = Term::var(), in_waits = Term::var(), out_swaps = Term::var(), out_waits = Term::var();
    // Beyond the lists they return, these calls bind pointers inside the reference terms. Those
    // bindings stay for the steps below and are undone if one of them fails.
    if (!get_swaps_and_waits(enclosing_term, x.arg(1), Term::atom("in"), in_swaps, in_waits) ||
        !get_swaps_and_waits(enclosing_term, x.arg(2), Term::atom("out"), out_swaps, out_waits))
        return std::nullopt;
    const auto ins = items(in_swaps), outs = items(out_swaps), in_w = items(in_waits), out_w = items(out_waits);
    if (!ins || !outs || !in_w || !out_w) return std::nullopt;
    const Term child_swaps = Term::list(joined(joined(*parent_swaps, *ins), *outs));

    // The level gets the in-swaps alone, while child_swaps carries both directions. out_w adds
    // nothing, because get_swaps_and_waits collects waits for in references only.
    MembershipLevel level{node, name, dims, path, section, new_path, pp, cp, child_phase.deref(),
                          interpretation_of(node), instances, *child_instances, *ins, joined(*in_w, *out_w)};
    const auto loop = membership_blocks(level);
    if (!loop) return std::nullopt;

    auto below = extract_assignments(c, new_path, enclosing_term, child_phase, child_swaps, in_scope, names);
    if (!below) return std::nullopt;

    // Includes and blocks go through this step and are taken from its result, while the phase
    // count and the new instances come straight from the child's level.
    const auto step = external_code_step(
        external_settings(node), ExternalLevel{name, new_path, child_phase, cp, below->includes, loop->blocks,
                                               below->blocks});
    if (!step) return std::nullopt;
    LevelExtraction out{below->phase_count, step->includes, joined(below->new_instances, loop->counts),
                        step->blocks};
    // Without this the bindings that the returned terms depend on would be undone on return.
    undo.keep();
    return out;
}

}  // namespace eng
