/*
 * Reads and rewrites context paths, which are lists of entries with the innermost first, and finds
 * a part of a submodel by its caption. Results reach the caller by unification with the terms
 * passed in, so a caller may pass a bound term to test a value or an open one to receive it.
 * Partial work is guarded by a TrailScope that is kept only on success; the run replacement has no
 * scope of its own and relies on that of swap_back.
 */
#include "expressions/path_helpers.h"

#include <cstddef>
#include <optional>
#include <vector>

#include "editing/location_kinds.h"
#include "equations/submodel_dimensions.h"
#include "expressions/context_paths.h"
#include "expressions/path_sections.h"
#include "model/captions.h"
#include "model/drawing_containment.h"
#include "terms/error.h"
#include "terms/order.h"
#include "terms/unify.h"

namespace eng {

namespace {

const Atom path_substitution("path_substitution");
const Atom new_dim("new_dim");
const Atom set_name("set");
const Atom loop_name("loop");
const Atom fm_loop("fm_loop");
const Atom vm_loop("vm_loop");
const Atom pop("pop");
const Atom ind("ind");
const Atom no_preceding_instance("no_preceding_instance");

// Path with the innermost run that unifies with Old replaced by New; the
// bindings of the match stay.
std::optional<Term> substituted(const std::vector<Term>& path, const std::vector<Term>& old_run, const Term& new_run) {
    // Counting from 0 finds the innermost run first. With path [a, b, c], old run [b] and new run
    // [x, y], the match is at 1 and the result is [a, x, y, c]. An old run longer than the path
    // never enters the loop.
    for (std::size_t at = 0; at + old_run.size() <= path.size(); ++at) {
        const auto first = path.begin() + static_cast<std::ptrdiff_t>(at);
        const auto last = first + static_cast<std::ptrdiff_t>(old_run.size());
        if (!unify(Term::list(std::vector<Term>(first, last)), Term::list(old_run))) continue;
        std::vector<Term> replaced;
        if (!list_to_vector(new_run, replaced)) return std::nullopt;
        std::vector<Term> out(path.begin(), first);
        out.insert(out.end(), replaced.begin(), replaced.end());
        out.insert(out.end(), last, path.end());
        return Term::list(out);
    }
    return std::nullopt;
}

}  // namespace

bool swap_back(const Term& path, const Term& path_info, const Term& new_path, const Term& flag) {
    const Term info = path_info.deref();
    const auto entries = entries_of(path);
    if (info.is_compound(path_substitution, 3) && entries) {
        const auto old_run = entries_of(info.arg(0));
        TrailScope undo;
        const auto replaced = old_run ? substituted(*entries, *old_run, info.arg(1)) : std::nullopt;
        // The order matters: Flag is touched only once a run has been replaced, and for an
        // exclusive role not at all.
        const bool flag_ok = replaced && (is_exclusive_role(info.arg(2)) || unify(flag, Term(new_dim)));
        if (flag_ok && unify(new_path, *replaced)) {
            undo.keep();
            return true;
        }
    }
    // The scope above has closed by now, so the path is returned without bindings from a match
    // that was given up.
    return unify(new_path, path);
}

bool indices_for(const Term& entry, const Term& indices, const Term& index_types) {
    const Term e = entry.deref();
    TrailScope undo;
    bool ok = false;
    if (e.is_compound(set_name, 2) && e.arg(1).is_compound(loop_name, 2)) {
        ok = unify(indices, Term(atoms::nil)) && unify(index_types, Term(atoms::nil));
    } else if (is_submodel_entry(e, fm_loop, 4)) {
        ok = unify(indices, e.arg(3).arg(0)) && unify(index_types, e.arg(3).arg(1));
    } else if (is_submodel_entry(e, vm_loop, 4)) {
        const Term& pointer = e.arg(2);
        const Term& mode = e.arg(3).arg(0);
        const Term& types = e.arg(3).arg(1);
        std::vector<Term> inds;
        // An unbound mode counts as not being a population and gets numbered indices.
        if (mode.is_atom(pop)) {
            inds.push_back(Term::compound(ind, {pointer, Term(pop)}));
        } else {
            // Closing an open type list makes it a proper list of length 0, so the entry gets no
            // indices. The binding survives only if the whole call succeeds.
            if (types.is_var()) bind(types, Term(atoms::nil));
            const auto type_list = entries_of(types);
            if (!type_list) return false;
            // Two index types give ind(Pointer, 0) and ind(Pointer, 1).
            for (std::size_t i = 0; i < type_list->size(); ++i)
                inds.push_back(Term::compound(ind, {pointer, Term::integer(static_cast<int64_t>(i))}));
        }
        ok = unify(index_types, types) && unify(indices, Term::list(inds));
    }
    if (ok) undo.keep();
    return ok;
}

bool trim_one_multi_instance(const Term& path, const Term& chain) {
    for (Term tail = path.deref(); tail.is_cons(); tail = tail.arg(1).deref()) {
        // One scope per entry, so a type list closed by indices_for on an entry that is passed
        // over becomes open again.
        TrailScope undo;
        const Term inds = Term::var();
        // An entry with an empty index list has a single instance and does not count as a level,
        // so the search moves outwards.
        if (!indices_for(tail.arg(0), inds, Term::var()) || !inds.is_cons()) continue;
        // Once the level is found, a missing chain is a plain failure; the exception is kept for
        // paths with no indexed entry.
        if (!get_model(tail.arg(1), chain)) return false;
        undo.keep();
        return true;
    }
    raise_exception(Term(no_preceding_instance));
}

bool with_capt(const Term& component, const Term& section, const Term& submodel, const Term& caption) {
    TrailScope undo;
    const Term part = Term::var();
    // Component is unified inside the callback, so a bound Component restricts the search to that
    // part.
    const bool found = find_all_comps(submodel, part, [&] {
        const Term shown = Term::var();
        return caption_for(part, shown) && unify(shown, caption) && unify(component, part);
    });
    // Component may be bound from here on; the failures below rely on the scope to release it.
    if (!found) return false;
    const Term sizes = Term::var();
    if (!get_node_size(submodel, sizes)) return false;
    if (!path_section_for(submodel, Term::var(), sizes, section, Term::var(), Term::var())) return false;
    undo.keep();
    return true;
}

}  // namespace eng
