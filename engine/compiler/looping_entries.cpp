/*
 * Reduces context paths to the entries that loop and compares blocks by what is left.
 * remove_non_loopers filters a path with open_separately, runs_inside_loops matches given loopers
 * against the end of a block's filtered path, and outside_loop adds a comparison of steps. The
 * loopers passed in must already be filtered, since only the block's own path is filtered here.
 */
#include "compiler/looping_entries.h"

#include <vector>

#include "compiler/converted_blocks.h"
#include "expressions/context_paths.h"
#include "terms/error.h"
#include "terms/order.h"
#include "terms/trail.h"
#include "terms/unify.h"

namespace eng {

namespace {

const Atom glob("glob");
const Atom fm_loop("fm_loop");

bool is_glob(const Term& t) { return t.is_var() || t.is_compound(glob, 2); }

bool has_foreign_member(const Term& members) {
    for (Term m = members.deref(); m.is_cons(); m = m.arg(1).deref())
        if (!is_glob(m.arg(0))) return true;
    return false;
}

// A final segment of `list` that unifies with `segment`, tried longest
// first; no binding stays.
bool has_final_segment(const Term& list, const Term& segment) {
    // The walk goes on to the empty tail, so an empty segment matches any finished list. For list
    // [a, b, c] and segment [b, c] the first try fails and the second matches; the scope drops the
    // bindings of each try.
    for (Term rest = list;; rest = rest.arg(1).deref()) {
        TrailScope undo;
        if (unify(segment, rest)) return true;
        if (!rest.is_cons()) return false;
    }
}

}  // namespace

bool open_separately(const Term& entry) {
    if (loops(entry)) return true;
    if (!is_submodel_entry(entry, fm_loop, 4)) return false;
    const Term& kind = entry.deref().arg(3);
    return has_foreign_member(kind.arg(0)) || !kind.arg(2).is_var();
}

Term remove_non_loopers(const Term& path) {
    std::vector<Term> entries;
    if (!list_to_vector(path, entries)) {
        Term tail = path.deref();
        while (tail.is_cons()) tail = tail.arg(1).deref();
        if (tail.is_var()) throw_instantiation_error();
        throw_type_error("list", path.deref());
    }
    std::vector<Term> loopers;
    for (const Term& e : entries)
        if (open_separately(e)) loopers.push_back(e);
    return Term::list(loopers);
}

bool runs_inside_loops(const Term& block, const Term& loopers) {
    return has_final_segment(remove_non_loopers(converted_block(block).context()).deref(), loopers);
}

bool outside_loop(const Term& block, const Term& loopers, const Term& step) {
    const BlockView b = converted_block(block);
    // A differing step counts only for a block with actions; one without actions is judged by its
    // loops alone.
    if (!identical(*b.info_field(2), step) && !b.actions().is_atom(atoms::nil)) return true;
    return !runs_inside_loops(block, loopers);
}

}  // namespace eng
