/*
 * Hangs blocks on a tree of loop levels by walking their context paths from the outer end inward,
 * and makes the instruction blocks that open and close such a level. Sharing is by unification: a
 * block that joins a level has its path entry unified with the level's key, and the binding stays.
 * The test functions for existence blocks and made targets also compare by unification, but undo
 * it at once.
 */
#include "compiler/level_tree.h"

#include "compiler/converted_blocks.h"
#include "compiler/level_extraction.h"
#include "expressions/context_paths.h"
#include "terms/error.h"
#include "terms/trail.h"
#include "terms/unify.h"

namespace eng {

namespace {

const Atom make_level("make_level");
const Atom existence_tested("existence_tested");
const Atom fm_loop("fm_loop");
const Atom vm_loop("vm_loop");
const Atom al_action("al_action");
const Atom cond_section("cond_section");
const Atom set_entry("set");
const Atom loop("loop");
const Atom check_cond("check_cond");
const Atom open_index("open_index");
const Atom start_submodel("start_submodel");
const Atom finish_level("finish_level");

// The address of the block's info cell stands for the block, so two blocks with equal contents but
// separate info cells both stay in a level.
const void* identity(const Term& block) { return BlockView(block).info().compound_cell(); }

std::vector<Term> entries_or_raise(const Term& path) {
    auto entries = entries_of(path);
    if (!entries) {
        if (path.is_var()) throw_instantiation_error();
        throw_type_error("list", path.deref());
    }
    return *entries;
}

}  // namespace

void hang_on_tree(const Term& block, const Term& level_context, Level& root) {
    const BlockView b = converted_block(block);
    const std::vector<Term> path = entries_or_raise(b.context());
    // The path has its innermost entry first, so depth counts from its end. For the path [c, b, a]
    // and the level context [a] the walk starts at depth 1, takes b and then c. Only the lengths
    // are compared here, so the caller must pass a block whose path ends with that context.
    std::size_t depth = entries_or_raise(level_context).size();
    if (path.size() < depth) throw_type_error("context_path", b.context().deref());
    Level* level = &root;
    for (; depth < path.size(); ++depth) {
        const Term& entry = path[path.size() - 1 - depth];
        Level* next = nullptr;
        // The first key that unifies wins, so the order in which sublevels were made can decide
        // where a block with open entries goes.
        for (Level& sub : level->sublevels)
            if (unify(sub.key, entry)) {
                next = &sub;
                break;
            }
        if (!next) {
            // Growing the vector may move the sublevels, so the pointer is taken only after the
            // new one is in place.
            level->sublevels.push_back(Level{entry, {}, {}, {}});
            next = &level->sublevels.back();
        }
        level = next;
    }
    if (level->members.insert(identity(b.term())).second) level->blocks.push_back(b.term());
}

Level level_from_term(const Term& term) {
    const Term t = term.deref();
    if (!t.is_compound(make_level, 3)) {
        if (t.is_var()) throw_instantiation_error();
        // A compound of another shape is reported by its name and arity, such as foo/2, and not
        // whole.
        throw_type_error("level", t.is_compound() ? Term::compound("/", {Term(t.name()), Term::integer(t.arity())}) : t);
    }
    Level level{t.arg(0), {}, {}, {}};
    for (const Term& b : entries_or_raise(t.arg(1)))
        if (level.members.insert(identity(converted_block(b).term())).second) level.blocks.push_back(b.deref());
    for (const Term& s : entries_or_raise(t.arg(2))) level.sublevels.push_back(level_from_term(s));
    return level;
}

bool is_existence_test(const Term& block) {
    if (!is_block(block)) return false;
    const Term b = block.deref();
    const Term& target = b.arg(0);
    if (target.is_compound(existence_tested, 1)) return true;
    const Term& path = b.arg(2);
    if (!path.is_cons()) return false;
    const Term& entry = path.arg(0);
    if (!is_submodel_entry(entry, fm_loop, 4)) return false;
    // For the innermost entry sm(_, _, _, fm_loop(_, _, al_action(A, _), _)) the block is a test
    // when its target unifies with A.
    const Term& action = entry.arg(3).arg(2);
    if (!action.is_compound(al_action, 2)) return false;
    TrailScope undo;  // the comparison binds nothing
    return unify(action.arg(0), target);
}

Term select_ext_tests(const Term& block) {
    return is_existence_test(block) ? Term::list({block.deref()}) : Term(atoms::nil);
}

Term instruction_block(const Term& instruction) {
    const Term block = Term::compound(block_atoms::make, {Term::var(), Term::var(), Term::var(), Term::var(),
                                                           Term::list({instruction})});
    // Called for its effect on the fresh block: the target becomes none and the dependencies []-_.
    extract_action(block);
    return block;
}

// The key set(I, loop(D, _)), for example, is opened by open_index(I, D). The closing block is
// finish_level whatever the key, so openings and closings can be paired by count alone.
std::optional<PassEnds> get_pass_ends(const Term& key) {
    const Term k = key.deref();
    Term start;
    if (k.is_compound(cond_section, 1))
        start = Term::compound(check_cond, {k.arg(0)});
    else if (k.is_compound(set_entry, 2) && k.arg(1).is_compound(loop, 2))
        start = Term::compound(open_index, {k.arg(0), k.arg(1).arg(0)});
    else if (is_submodel_entry(k))
        start = Term::compound(start_submodel, {k.arg(0), k.arg(1), k.arg(2), k.arg(3)});
    else
        return std::nullopt;
    return PassEnds{instruction_block(start), instruction_block(Term(finish_level))};
}

bool made_in(const Term& kind, const Term& entry, const std::vector<Term>& instructions) {
    if (!is_submodel_entry(entry, vm_loop, 4) || !kind.is_atom()) return false;
    const Term token = Term::compound(kind.as_atom(), {entry.arg(0)});
    for (const Term& b : instructions) {
        const Term& target = b.deref().arg(0);
        // An unset target would unify with the token and count as made.
        if (target.is_var()) continue;
        TrailScope undo;
        if (unify(target, token)) return true;
    }
    return false;
}

}  // namespace eng
