/*
 * Merges and splits context paths, lists of entries with the innermost first, by working on them
 * as vectors and unifying the result with the output term. Entries are matched by unification, so
 * a comparison can bind variables; the functions that build a merged path hold those bindings in a
 * TrailScope and keep them only on success. Loops limit what may be merged: entries that do not
 * loop can be interleaved, while a loop is shared only with a matching one. Splitting relies on
 * cuts_of, which finds the outermost loop.
 */
#include "expressions/context_algebra.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <vector>

#include "expressions/context_paths.h"
#include "terms/order.h"
#include "terms/unify.h"

namespace eng {

namespace {

using Entries = std::vector<Term>;

const Atom vm_loop("vm_loop");
const Atom vm_retrieve("vm_retrieve");
const Atom cond_section("cond_section");
const Atom make("make");

// The range is half open, so equal bounds give an empty part.
Entries slice(const Entries& e, std::size_t from, std::size_t to) {
    return Entries(e.begin() + static_cast<std::ptrdiff_t>(from), e.begin() + static_cast<std::ptrdiff_t>(to));
}

Entries joined(std::initializer_list<const Entries*> parts) {
    Entries out;
    for (const Entries* p : parts) out.insert(out.end(), p->begin(), p->end());
    return out;
}

bool any_loops(const Entries& entries) { return std::any_of(entries.begin(), entries.end(), loops); }

bool is_retrieval(const Term& entry) { return is_submodel_entry(entry, vm_retrieve, 3); }

// Entries2 preceded by the unmatched entries of Entries1; bindings stay.
Entries merged(const Entries& first, const Entries& second) {
    // Going through the first list backwards and inserting in front keeps its order: [a, b, c]
    // merged with [b] gives [a, c, b].
    Entries out = second;
    for (auto a = first.rbegin(); a != first.rend(); ++a) {
        const bool matched = std::any_of(out.begin(), out.end(), [&](const Term& e) { return same_context(*a, e); });
        if (!matched) out.insert(out.begin(), *a);
    }
    return out;
}

// The outer part shared by two paths whose outer parts are sa and sb, or
// nothing; bindings stay only for an answer.
std::optional<Entries> shared_outer_part(const Entries& sa, const Entries& sb) {
    const TrailMark m = trail().mark();
    // Parts of equal length are first matched entry by entry, the only way in which a loop can be
    // shared.
    if (!sa.empty() && sa.size() == sb.size()) {
        bool same = true;
        for (std::size_t i = 0; i < sa.size() && same; ++i) same = same_context(sa[i], sb[i]);
        if (same) return sb;
        // A mismatch may come after some entries have already been bound together; those bindings
        // must go before the merge below is tried.
        trail().undo_to(m);
    }
    // Merging could change how loops nest, so a part with a loop in it is refused.
    if (any_loops(sa) || any_loops(sb)) return std::nullopt;
    Entries m_entries = merged(sa, sb);
    if (!m_entries.empty()) return m_entries;
    // Two empty parts share nothing. Refusing them keeps the recursion in combined_paths finite,
    // since every shared part then shortens at least one path.
    trail().undo_to(m);
    return std::nullopt;
}

// combine_paths over entry vectors; the caller undoes the bindings of a
// failure.
bool combined_paths(const Entries& a, const Entries& b, Entries& out) {
    if (b.empty()) return out = a, true;
    if (a.empty()) return out = b, true;
    // Longer outer parts are tried first. With loops x and l and a plain entry y, [x, l] and [y,
    // l] share [l], then y is taken as an outer part of the rest, giving [x, y, l]. If y were a
    // different loop there would be no answer.
    for (std::size_t sa_from = 0; sa_from <= a.size(); ++sa_from) {
        const Entries sa = slice(a, sa_from, a.size());
        for (std::size_t sb_from = 0; sb_from <= b.size(); ++sb_from) {
            const auto shared = shared_outer_part(sa, slice(b, sb_from, b.size()));
            if (!shared) continue;
            Entries inner;
            // The first shared part is final: when the inner parts do not combine, no other cut is
            // tried.
            if (!combined_paths(slice(a, 0, sa_from), slice(b, 0, sb_from), inner)) return false;
            out = joined({&inner, &*shared});
            return true;
        }
    }
    return false;
}

// Some tail of `whole` (longest first, the empty tail last) unifies with
// `part`; the bindings of that unification stay.
bool is_tail_of(const Term& part, const Term& whole) {
    Term t = whole.deref();
    for (;; t = t.arg(1).deref()) {
        if (unify(part, t)) return true;
        if (!t.is_cons()) return false;
    }
}

// The cut points of a path: the outermost looping entry, and the starts of
// its loop runs from the longest run to the entry alone.
struct Cuts {
    std::size_t last_loop;
    std::vector<std::size_t> run_starts;
};

std::optional<Cuts> cuts_of(const Entries& path) {
    std::optional<std::size_t> last;
    for (std::size_t i = 0; i < path.size(); ++i)
        if (loops(path[i])) last = i;
    if (!last) return std::nullopt;
    // Runs may reach inward only past retrievals and entries that do not loop.
    std::size_t reach = *last;
    while (reach > 0 && (!loops(path[reach - 1]) || is_retrieval(path[reach - 1]))) --reach;
    Cuts cuts{*last, {}};
    // Only a retrieval can start a longer run. For [r, x, L], with r a retrieval, x an entry that
    // does not loop and L the last loop, the starts are 0 and 2. The last loop itself is always
    // added, so the list is never empty.
    for (std::size_t s = reach; s < *last; ++s)
        if (is_retrieval(path[s])) cuts.run_starts.push_back(s);
    cuts.run_starts.push_back(*last);
    return cuts;
}

bool special_combined(const Entries& a, const Entries& b, const Entries& middle, Entries& out) {
    const auto b_cuts = cuts_of(b);
    const auto a_cuts = cuts_of(a);
    // With no pair of loops left to match, the paths are simply laid end to end with the middle
    // between them.
    if (!b_cuts || !a_cuts || is_retrieval(a[a_cuts->last_loop])) {
        out = joined({&a, &middle, &b});
        return true;
    }
    const std::size_t e = a_cuts->last_loop;
    const std::size_t b_start = b_cuts->run_starts.front(), b_end = b_cuts->last_loop + 1;
    const Entries b_run = slice(b, b_start, b_end);
    // The run is compared with a list of one entry, so a longer run in b, one that begins at a
    // retrieval, fails here.
    if (!unify(Term::list(b_run), Term::list({a[e]}))) return false;
    const Entries a_outside = slice(a, e + 1, a.size());
    // What stood outside the loop in the first path moves into the middle, inside the shared loop.
    // With only L looping, [i, L, p] and [j, L, q] give [i, p, j, L, q].
    const Entries inner_middle = joined({&a_outside, &middle});
    Entries inner;
    if (!special_combined(slice(a, 0, e), slice(b, 0, b_start), inner_middle, inner)) return false;
    const Entries b_outside = slice(b, b_end, b.size());
    out = joined({&inner, &b_run, &b_outside});
    return true;
}

}  // namespace

bool same_context(const Term& entry1, const Term& entry2) {
    if (is_submodel_entry(entry1) && is_submodel_entry(entry2)) {
        const Term e1 = entry1.deref(), e2 = entry2.deref();
        // The scope undoes this trial. Two submodel entries with matching fourth arguments, not
        // vm_loop, but different second arguments are kept apart; identical is used because plain
        // unification could bind a variable there and make them equal.
        TrailScope test_only;
        const bool other_instances = unify(e1.arg(3), e2.arg(3)) && !e1.arg(3).is_compound(vm_loop, 4) &&
                                     !identical(e1.arg(1), e2.arg(1));
        if (other_instances) return false;
    }
    return unify(entry1, entry2);
}

bool merge_contexts(const Term& entries1, const Term& entries2, const Term& merged_out) {
    const auto a = entries_of(entries1);
    const auto b = entries_of(entries2);
    if (!a || !b) return false;
    TrailScope undo;
    if (!unify(merged_out, Term::list(merged(*a, *b)))) return false;
    undo.keep();
    return true;
}

bool combine_paths(const Term& path1, const Term& path2, const Term& combined) {
    const auto a = entries_of(path1);
    const auto b = entries_of(path2);
    if (!a || !b) return false;
    TrailScope undo;
    Entries out;
    if (!combined_paths(*a, *b, out) || !unify(combined, Term::list(out))) return false;
    undo.keep();
    return true;
}

bool longest_path(const Term& paths, const Term& longest) {
    const auto all = entries_of(paths);
    if (!all) return false;
    TrailScope undo;
    Term result(atoms::nil);
    // The paths must nest, each being a tail of the longest: [b, c] and [a, b, c] give [a, b, c],
    // while [b, c] and [d, c] fail.
    for (auto p = all->rbegin(); p != all->rend(); ++p) {
        if (is_tail_of(*p, result)) continue;
        if (!is_tail_of(result, *p)) return false;
        result = *p;
    }
    if (!unify(longest, result)) return false;
    undo.keep();
    return true;
}

bool combine_contexts(const Term& context1, const Term& context2, const Term& reference, const Term& combined) {
    TrailScope undo;
    const Term l1 = Term::var(), m1 = Term::var(), l2 = Term::var(), m2 = Term::var();
    if (!get_model_and_loops(context1, reference, l1, m1) || !get_model_and_loops(context2, reference, l2, m2))
        return false;
    const Term chain = Term::var(), loops_part = Term::var();
    // Model chains must lie one within the other, whereas loop parts may be merged; the joined
    // loops then go in front of the longer chain.
    if (!longest_path(Term::list({m1, m2}), chain) || !combine_paths(l1, l2, loops_part)) return false;
    std::vector<Term> loop_entries;
    list_to_vector(loops_part, loop_entries);
    if (!unify(combined, Term::list(loop_entries, chain))) return false;
    undo.keep();
    return true;
}

bool break_at_last_loop(const Term& path, const Term& before, const Term& loop, const Term& after, Cont k) {
    const auto entries = entries_of(path);
    if (!entries) return false;
    const auto cuts = cuts_of(*entries);
    if (!cuts) return false;
    const std::size_t end = cuts->last_loop + 1;
    const Term outside = Term::list(slice(*entries, end, entries->size()));
    // The continuation is offered the longest run first and then shorter ones until it accepts;
    // the part outside the loop is the same each time.
    for (std::size_t start : cuts->run_starts) {
        const bool done = offer(
            [&] {
                return unify(before, Term::list(slice(*entries, 0, start))) &&
                       unify(loop, Term::list(slice(*entries, start, end))) && unify(after, outside);
            },
            k);
        if (done) return true;
    }
    return false;
}

bool special_combine_paths(const Term& path1, const Term& path2, const Term& middle, const Term& combined) {
    const auto a = entries_of(path1);
    const auto b = entries_of(path2);
    const auto m = entries_of(middle);
    if (!a || !b || !m) return false;
    TrailScope undo;
    Entries out;
    if (!special_combined(*a, *b, *m, out) || !unify(combined, Term::list(out))) return false;
    undo.keep();
    return true;
}

bool add_condition_to_context(const Term& block, const Term& condition, const Term& new_block) {
    const Term b = block.deref();
    const auto cond = entries_of(condition);
    if (!b.is_compound(make, 5) || !cond || cond->size() != 3) return false;
    const Term& cond_context = (*cond)[0];
    const auto cond_prereqs = entries_of((*cond)[1]);
    const auto cond_entries = entries_of(cond_context);
    if (!cond_prereqs || !cond_entries) return false;
    TrailScope undo;
    const Term k = Term::var();
    if (!combine_contexts(cond_context, b.arg(2), Term(atoms::nil), k)) return false;
    const auto combined = entries_of(k);
    // The sizes are unsigned, so a shorter result must be refused before the subtraction, which
    // would otherwise wrap.
    if (!combined || combined->size() < cond_entries->size()) return false;
    const std::size_t inner_size = combined->size() - cond_entries->size();
    // The condition's own context must be the outer end of the combined path. With [a, b, c]
    // combined and [b, c] the condition's context, the new context is [a, cond_section(C), b, c],
    // so the section encloses only what the block adds.
    if (!unify(Term::list(slice(*combined, inner_size, combined->size())), cond_context)) return false;
    Entries context = slice(*combined, 0, inner_size);
    context.push_back(Term::compound(cond_section, {(*cond)[2]}));
    const Term new_context = Term::list(context, cond_context);
    // The condition's prerequisites go in front of the block's own.
    const Term prereqs = Term::list(*cond_prereqs, b.arg(1));
    if (!unify(new_block, Term::compound(make, {b.arg(0), prereqs, new_context, b.arg(3), b.arg(4)}))) return false;
    undo.keep();
    return true;
}

}  // namespace eng
