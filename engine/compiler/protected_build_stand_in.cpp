/*
 * Turns an instance tree into two ordered instruction lists and writes them as text. Naming runs
 * first and binds the open names in the tree itself, so extraction sees them through the same
 * terms and also gets the list of names taken. Extraction then recurses through the levels,
 * collecting phases, new instances and blocks; the blocks go on through phase setting, marking,
 * loop checks and ordering. Failure travels up as false or an empty result, and errors are raised
 * through all of it.
 */
#include "compiler/protected_build_stand_in.h"

#include <unordered_map>
#include <unordered_set>

#include "compiler/block_order.h"
#include "compiler/circle_search.h"
#include "compiler/component_blocks.h"
#include "compiler/assignment_order.h"
#include "compiler/dependency_linking.h"
#include "compiler/enumeration_steps.h"
#include "compiler/level_extraction.h"
#include "compiler/loop_checks.h"
#include "compiler/phase_order.h"
#include "compiler/program_writer_hook.h"
#include "compiler/update_instructions.h"
#include "editing/submodel_settings.h"
#include "equations/macro_table.h"
#include "expressions/context_paths.h"
#include "expressions/path_sections.h"
#include "frontend/progress_box.h"
#include "model/captions.h"
#include "model/node_vocabulary.h"
#include "support/atom_helpers.h"
#include "support/text_utils.h"
#include "terms/error.h"
#include "terms/fact_store.h"
#include "terms/unify.h"
#include "text/writer.h"

namespace eng {

namespace {

const Atom c_lang("c"), instance_a("instance"), model_a("model"), submodel_a("submodel"), xrefs("xrefs"),
    elt("elt"), st("st"), hist("hist"), pipe("pipe"), n_made("n_made"), made("made"), root_a("root"),
    no_phases("no_phases"), circular_evaluation("circular_evaluation"), function_defns("function_defns"),
    in_a("in"), macro_expansion("macro_expansion");

// Stops at the first tail that is not a list cell. An open list therefore gives the items before
// its open end, and a term that is no list gives none, without any sign of failure.
std::vector<Term> items_of(const Term& list) {
    std::vector<Term> out;
    for (Term l = list.deref(); l.is_cons(); l = l.arg(1).deref()) out.push_back(l.arg(0));
    return out;
}

// Falls back to the atom v for a compound node or one without a caption, so that there is a text
// to build an identifier from.
Term caption_text(const Term& node) {
    const Term& n = node.deref();
    if (n.is_atom())
        if (const auto c = caption_of(n.as_atom())) return *c;
    return Term::atom("v");
}

// The parts of model(Instances, Children).
struct LevelParts {
    std::vector<Term> instances;
    std::vector<Term> children;
};

std::optional<LevelParts> level_parts(const Term& model) {
    const Term& m = model.deref();
    if (!m.is_compound(model_a, 2)) return std::nullopt;
    return LevelParts{items_of(m.arg(0)), items_of(m.arg(1))};
}

// The names taken so far, as generate_name/4 would take them from an open
// used-names list (the first free suffix of '', _0, _1 ...), but looked up
// by hashing: a model names thousands of components.
class NameTaker {
public:
    // With an extension, a candidate is accepted only if both it and its extended form are free,
    // and both are then reserved. For the base tank and extension made, the first call takes tank
    // and tankmade; the second finds tank in use and takes tank_0 and tank_0made.
    Term take(const Term& text, std::string_view extension = {}) {
        const std::string base = alphanumeric_only(text, Term(c_lang)).text();
        // The value -1 stands for the bare base; the suffixes start at _0.
        for (int64_t k = -1;; ++k) {
            const std::string candidate = k < 0 ? base : base + "_" + std::to_string(k);
            if (taken_.count(candidate) || (!extension.empty() && taken_.count(candidate + std::string(extension))))
                continue;
            add(candidate);
            if (!extension.empty()) add(candidate + std::string(extension));
            return Term::atom(candidate);
        }
    }
    // The names in the order taken, as an open list.
    Term used_list() const { return Term::list(order_, Term::var()); }

private:
    // Set and list must change together: the set answers lookups, the list keeps the order that
    // used_list returns. Callers have already ruled out a duplicate.
    void add(const std::string& name) {
        taken_.insert(name);
        order_.push_back(Term::atom(name));
    }
    std::unordered_set<std::string> taken_;
    std::vector<Term> order_;
};

using SubmodelNames = std::unordered_map<Atom, Term>;

void name_level(const Term& model, NameTaker& names);

// One taker serves the whole tree, which keeps names different across levels, while the map from
// node to name belongs to a single level and is filled here for name_components.
void name_submodels(const std::vector<Term>& children, NameTaker& taker, SubmodelNames& names) {
    for (const Term& c : children) {
        const Term child = c.deref();
        if (!child.is_compound(instance_a, 5)) continue;
        const Term node = child.arg(1).deref();
        const Term id = child.arg(3);
        // An identifier that is already bound is kept; only an open one draws a name, with the
        // made form reserved beside it.
        if (id.deref().is_var()) unify(id, taker.take(caption_text(node), "made"));
        // Read after the unify, so that the map holds the name and not the variable.
        if (node.is_atom()) names[node.as_atom()] = id.deref();
        const Term refs = child.arg(2).deref();
        // The child's whole level is named before the next sibling, so its contents get first
        // choice of the unsuffixed names.
        if (refs.is_compound(xrefs, 3)) name_level(refs.arg(0), taker);
    }
}

// The text an unnamed component's identifier is made from.
Term component_stem(const Term& node) {
    const Term& n = node.deref();
    if (n.is_compound(st, 1) || n.is_compound(hist, 1) || n.is_compound(pipe, 1))
        return append_atoms(Term::list({caption_text(n.arg(0)), Term::atom("_extras")})).value_or(Term::atom("v"));
    return caption_text(n);
}

void name_components(const std::vector<Term>& instances, NameTaker& taker, const SubmodelNames& names) {
    for (const Term& i : instances) {
        const Term inst = i.deref();
        if (!inst.is_compound(instance_a, 5)) continue;
        const Term target = inst.arg(3).deref();
        // Only elt/3 targets whose name is still open are named; the rest are left as they are.
        if (!target.is_compound(elt, 3) || !target.arg(1).deref().is_var()) continue;
        const Term node = inst.arg(1).deref();
        if (node.is_compound(n_made, 1) && node.arg(0).deref().is_atom()) {
            // The submodel's name reserved the made counter's beside it.
            const auto named = names.find(node.arg(0).deref().as_atom());
            // The reserved name is built directly, because asking the taker again would find it in
            // use and add a suffix. A submodel named tank_0 gives tank_0made. Without a known
            // submodel name, control falls through to the ordinary naming, where the compound node
            // yields the stem v.
            if (named != names.end() && named->second.is_atom()) {
                unify(target.arg(1), Term::atom(named->second.as_atom().text() + "made"));
                continue;
            }
        }
        unify(target.arg(1), taker.take(component_stem(node)));
    }
}

void name_level(const Term& model, NameTaker& taker) {
    const auto parts = level_parts(model);
    if (!parts) return;
    SubmodelNames names;
    // Submodels must come before components, which look up the submodel names for their made
    // counters.
    name_submodels(parts->children, taker, names);
    name_components(parts->instances, taker, names);
}

// What the extraction of a level gives.
struct Extracted {
    int64_t phases = 0;
    std::vector<Term> new_instances;
    std::vector<Term> blocks;
};

void append(std::vector<Term>& to, const Term& list) {
    for (const Term& t : items_of(list)) to.push_back(t);
}

// The level's own function definitions, as macros of its path, for as
// long as the level and those below it are extracted.
class LevelMacros {
public:
    // The macros are filed under in(Path), so each level's definitions are kept apart by its
    // context path. A node that is no atom, or that has no function definitions, adds nothing.
    LevelMacros(const Term& node, const Term& path) : category_(Term::compound(in_a, {path})) {
        const Term& n = node.deref();
        if (!n.is_atom()) return;
        const Term defns = Term::var();
        if (!has_class_refinement(n, Term::compound("of", {Term(function_defns), defns}))) return;
        for (const Term& d : items_of(defns)) add_macro(category_, d);
    }
    // Runs on every way out of the level, including a failed extraction or a raised error, so the
    // macros do not stay in the fact store.
    ~LevelMacros() { facts().retractall(Term::compound(macro_expansion, {category_, Term::var()})); }
    // A copy would retract the macros when it was destroyed, while the level might still need
    // them.
    LevelMacros(const LevelMacros&) = delete;
    LevelMacros& operator=(const LevelMacros&) = delete;

private:
    Term category_;
};

bool extract_level(const Term& level, const Term& path, const Term& phase, const Term& names, Extracted& out);

// A child level: its phase, its context path section, then the level.
bool extract_child(const Term& child, const Term& path, const Term& phase, const Term& names, Extracted& out) {
    const Term c = child.deref();
    if (!c.is_compound(instance_a, 5)) return false;
    const Term node = c.arg(1).deref();
    const Term step = Term::var();
    // A child without a time step of its own inherits its parent's phase.
    const Term child_phase = time_step_for(node, phase, step) ? step.deref() : phase;
    const Term outer = Term::var(), pointer = Term::var(), section = Term::var();
    const Term dims = c.arg(4).deref();
    // Specifications are present only when the dimensions have the form A-Specs; otherwise the
    // list is empty.
    const Term specs = dims.is_compound(atoms::minus, 2) ? dims.arg(1) : Term(atoms::nil);
    // The order matters: pointer_from supplies the outer pointer that path_section_for then takes.
    if (!pointer_from(path, outer) || !path_section_for(node, c.arg(3), specs, section, outer, pointer)) return false;
    std::vector<Term> entries = items_of(section);
    // The child's entries go in front of the parent's path, so the innermost section comes first.
    return extract_level(c, Term::list(entries, path), child_phase, names, out);
}

bool extract_level(const Term& level, const Term& path, const Term& phase, const Term& names, Extracted& out) {
    const Term l = level.deref();
    const Term refs = l.arg(2).deref();
    if (!refs.is_compound(xrefs, 3)) return false;
    const auto parts = level_parts(refs.arg(0));
    // The phase must be bound to an integer by now, as it is the starting value for the maximum
    // below.
    if (!parts || !phase.deref().is_int()) return false;
    LevelMacros macros(l.arg(1), path);
    Extracted own;
    own.phases = phase.deref().as_int();
    for (const Term& inst : parts->instances) {
        const Term added = Term::var(), blocks = Term::var();
        if (!get_assignment(inst, path, phase, Term(atoms::nil), Term(atoms::nil), names, added, blocks))
            return false;
        append(own.new_instances, added);
        append(own.blocks, blocks);
    }
    Extracted below;
    for (const Term& child : parts->children) {
        Extracted one;
        if (!extract_child(child, path, phase, names, one)) return false;
        below.phases = std::max(below.phases, one.phases);
        below.new_instances.insert(below.new_instances.end(), one.new_instances.begin(), one.new_instances.end());
        below.blocks.insert(below.blocks.end(), one.blocks.begin(), one.blocks.end());
    }
    // The largest phase of the level and all levels below it: phase 1 with children reporting 2
    // and 3 gives 3. The output is filled only here, so a failure above leaves it untouched.
    out.phases = std::max(own.phases, below.phases);
    // Results of the child levels are placed before the level's own, although the level's own
    // instances were extracted first.
    out.new_instances = std::move(below.new_instances);
    out.new_instances.insert(out.new_instances.end(), own.new_instances.begin(), own.new_instances.end());
    out.blocks = std::move(below.blocks);
    out.blocks.insert(out.blocks.end(), own.blocks.begin(), own.blocks.end());
    return true;
}

void progress(const char* key) { tk_update_infobox(Term::atom(key), Term(atoms::nil)); }

// Every block still unordered starts the circle search from the first.
void check_for_circle(const std::vector<Term>& blocks) {
    for (const Term& b : blocks) {
        if (!not_yet_ordered(b)) continue;
        std::vector<Term> targets;
        // The target is argument 0 of each block in the circle.
        for (const Term& in_circle : items_of(find_circle(Term::list({b}))))
            targets.push_back(in_circle.deref().arg(0));
        raise_exception(Term::compound(circular_evaluation, {Term::list(targets)}));
    }
}

// The text is put together in full and handed to the stream in one write.
void write_instructions(OutputStream& stream, const char* procedure, const std::vector<Term>& instructions) {
    std::string text = procedure;
    text += '\n';
    for (const Term& i : instructions) {
        const Term actions = extract_action(i);
        write_term(text, Term::compound(atoms::minus, {i.deref().arg(0), actions}), WriteOptions{});
        text += '\n';
    }
    stream.write(text);
}

}  // namespace

Term name_tree(const Term& tree) {
    NameTaker taker;
    name_level(tree, taker);
    return taker.used_list();
}

std::optional<ProgramStages> run_program_stages(const Term& tree, const Term& phase, const Term& used) {
    progress("pl_expr");
    // Wraps the tree as the only content of a made-up root submodel, so that extract_level handles
    // the top like any other level.
    const Term pseudo = Term::compound(
        instance_a, {Term(submodel_a), Term(root_a), Term::compound(xrefs, {tree, Term::var(), Term::var()}),
                     Term::var(), Term::var()});
    Extracted extracted;
    if (!extract_level(pseudo, Term(atoms::nil), phase, used, extracted)) return std::nullopt;
    const auto merged = merge_inters(Term::list(extracted.new_instances), tree);
    if (!merged) return std::nullopt;
    if (extracted.phases == 0) raise_exception(Term(no_phases));
    // Blocks with an open phase go one past the last real phase, so with 3 phases they get 4. The
    // orderings below are given that same number of slots.
    const Term free_phase = Term::integer(extracted.phases + 1);

    const auto converted = set_free_phases(Term::list(extracted.blocks), free_phase);
    if (!converted) return std::nullopt;
    const std::vector<Term> blocks = items_of(*converted);
    std::vector<Term> updates, steppers;
    for (const Term& b : blocks) {
        const auto marked = mark_update_insts(b);
        if (!marked) return std::nullopt;
        append(updates, *marked);
    }
    for (const Term& b : blocks) append(steppers, mark_limit_checks(b));
    // The update blocks follow the limit checks in the list given to the loop checks.
    steppers.insert(steppers.end(), updates.begin(), updates.end());
    check_functions(*converted, Term::integer(extracted.phases), Term::list(steppers));

    std::vector<Term> pairs, paths;
    for (const Term& b : blocks) {
        append(pairs, get_vmsps(b));
        paths.push_back(b.deref().arg(2));
    }
    if (!insert_enum_phases(Term::list(pairs), Term::list(paths))) return std::nullopt;

    progress("pl_order");
    ProgramStages stages{{}, {}, merged->constants, Term(atoms::nil)};
    if (auto ordered = order_all_assignments(extracted.phases + 1, Term::list(updates)))
        stages.update_list = std::move(*ordered);
    auto ordered_all = order_all_assignments(extracted.phases + 1, *converted);
    // Comes before the test of ordered_all, so a circle is reported as an error even when the
    // ordering itself failed.
    check_for_circle(blocks);
    if (!ordered_all) return std::nullopt;
    stages.eval_list = std::move(*ordered_all);
    return stages;
}

bool write_stand_in_program(const Term&, OutputStream& stream, const Term& step, const Term& tree, const Term&) {
    const Term used = name_tree(tree);
    const auto stages = run_program_stages(tree, step, used);
    // Nothing reaches the stream unless every list is ready, but the names bound by name_tree
    // remain in the tree.
    if (!stages) return false;
    write_instructions(stream, "updatemodel", stages->update_list);
    write_instructions(stream, "evalmodel", stages->eval_list);
    return true;
}

void provide_protected_build_stand_in() {
    hooks::protected_build.fill([](const Term& language, OutputStream& stream, const Term& step, const Term& tree,
                                   const Term& includes) {
        return write_stand_in_program(language, stream, step, tree, includes);
    });
}

}  // namespace eng
