/*
 * Keeps and walks the chains that sections of a link form through continues(Prev, Next) facts. An
 * arc has at most one predecessor but may have several successors, so a chain can branch forwards
 * and never backwards. earlier_sections and later_sections do the walking, and sequence,
 * initiates, terminates and connects turn their lists into answers. Changes go through tie or a
 * logged removal; the words that add continuations first test them on PlannedChains, so that a
 * refused request leaves the store as it was.
 */
#include "link_chains.h"

#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "change_log.h"
#include "containment.h"
#include "terms/order.h"
#include "terms/unify.h"
#include "database.h"
#include "identifiers.h"
#include "node_vocabulary.h"
#include "vocabulary_terms.h"

namespace eng {

using namespace vocabulary;

namespace {

const Atom submodel_a("submodel");

// Previous arc first, then next: the reverse of the argument order of follows and its relatives,
// which take next first.
Term continuation(const Term& prev, const Term& next) { return fact(names::continues, {prev, next}); }
Term arc_pair(Atom prev, Atom next) { return Term::compound(names::minus, {Term(prev), Term(next)}); }

std::optional<Atom> predecessor(Atom arc) { return structure::predecessor(arc); }

std::vector<Atom> successors(Atom arc) { return structure::successors(arc); }

std::optional<Atom> from_node(Atom arc) {
    const auto ends = structure::ends(arc);
    if (!ends) return std::nullopt;
    return ends->from;
}

std::optional<Atom> to_node(Atom arc) {
    const auto ends = structure::ends(arc);
    if (!ends) return std::nullopt;
    return ends->to;
}

// The sections before `later`, first section first.  A predecessor chain
// that comes back on itself (only data made without these words can hold
// one) is followed once round.
std::vector<Atom> earlier_sections(Atom later) {
    std::vector<Atom> out;
    // Most arcs are whole links: no chain to walk.
    if (!predecessor(later)) return out;
    // Starting with the arc itself in the set ends the walk when a loop returns to it, so it is
    // never listed among its own earlier sections.
    std::unordered_set<uint32_t> seen{later.index()};
    for (auto p = predecessor(later); p && seen.insert(p->index()).second; p = predecessor(*p)) out.push_back(*p);
    // The walk meets the nearest section first: from arc3 in arc1, arc2, arc3 it collects arc2,
    // arc1, and the reversal gives arc1, arc2.
    return {out.rbegin(), out.rend()};
}

// The sections after `earlier`: for each successor in the store's order,
// the sections after it, then the successor itself.
std::vector<Atom> later_sections(Atom earlier) {
    // One level of the depth-first walk: an arc, its successors and the position of the next one
    // to visit. An explicit stack keeps a long chain from using up the call stack.
    struct Frame {
        Atom arc;
        std::vector<Atom> next;
        std::size_t at = 0;
    };
    std::vector<Atom> out;
    std::vector<Atom> first = successors(earlier);
    if (first.empty()) return out;
    std::unordered_set<uint32_t> seen{earlier.index()};
    std::vector<Frame> stack;
    stack.push_back({earlier, std::move(first)});
    while (!stack.empty()) {
        Frame& top = stack.back();
        if (top.at < top.next.size()) {
            // The position advances before the push, because the push may move the frames and
            // leave top dangling; top must not be used after it.
            const Atom s = top.next[top.at++];
            if (seen.insert(s.index()).second) stack.push_back({s, successors(s)});
            continue;
        }
        const Atom done = top.arc;
        stack.pop_back();
        // An arc is listed once all its successors are done, and the starting arc, which leaves
        // the stack empty, is not listed. If arc1 is followed by arc2 and arc3, and arc2 by arc4,
        // the result is arc4, arc2, arc3.
        if (!stack.empty()) out.push_back(done);
    }
    return out;
}

// Offers each arc of the list as the answer for `slot`.
bool offer_each(const std::vector<Atom>& arcs, const Term& slot, Cont k) {
    for (Atom a : arcs)
        if (offer([&] { return unify(slot, Term(a)); }, k)) return true;
    return false;
}

// Predecessors as they would stand after some continuations are changed,
// for checking a series of changes before any is made.
class PlannedChains {
public:
    // An empty entry means the predecessor is cut, which differs from no entry, where the store
    // still decides.
    void cut(Atom next) { planned_[next.index()] = std::nullopt; }
    void tie(Atom prev, Atom next) { planned_[next.index()] = prev; }

    std::optional<Atom> predecessor_of(Atom arc) const {
        // A planned change hides the stored predecessor, whether it ties the arc elsewhere or cuts
        // it.
        auto it = planned_.find(arc.index());
        return it != planned_.end() ? it->second : predecessor(arc);
    }

    // Whether next followed by prev would close a cycle: prev is next, or
    // next lies before prev on prev's chain.
    bool would_close_cycle(Atom prev, Atom next) const {
        // The walk goes backwards from prev. With arc2 following arc1, asking for arc1 to follow
        // arc2 visits arc2, then arc1, and finds the cycle. It stops on reaching next, so the
        // predecessor that next is about to lose plays no part. The set ends the walk on loops
        // already in the data.
        std::unordered_set<uint32_t> seen;
        for (std::optional<Atom> x = prev; x && seen.insert(x->index()).second; x = predecessor_of(*x))
            if (*x == next) return true;
        return false;
    }

private:
    std::unordered_map<uint32_t, std::optional<Atom>> planned_;
};

using ArcPair = std::pair<Atom, Atom>;  // prev, next

std::optional<ArcPair> arc_pair_of(const Term& t) {
    const Term& p = t.deref();
    if (!p.is_compound(names::minus, 2)) return std::nullopt;
    auto prev = atom_of(p.arg(0)), next = atom_of(p.arg(1));
    // Both names must be arc identifiers with a slot; whether the store holds such arcs is not
    // asked.
    if (!prev || !next || !arc_number(*prev) || !arc_number(*next)) return std::nullopt;
    return ArcPair{*prev, *next};
}

// The pairs of a list, when every element is a pair of arc identifiers
// whose continuation can be added in turn after the `removed` ones are
// cut.
std::optional<std::vector<ArcPair>> addable_pairs(const Term& list, const std::vector<ArcPair>& removed) {
    std::vector<Term> items;
    if (!list_to_vector(list, items)) return std::nullopt;
    PlannedChains plan;
    // The cuts come first, so a pair that would close a cycle only through a continuation about to
    // be removed is accepted.
    for (const auto& [prev, next] : removed) plan.cut(next);
    std::vector<ArcPair> pairs;
    for (const Term& item : items) {
        auto pair = arc_pair_of(item);
        if (!pair || plan.would_close_cycle(pair->first, pair->second)) return std::nullopt;
        // Each accepted pair counts for those after it: in a list of arc1-arc2 and arc2-arc1 the
        // second is refused, and with it the whole list.
        plan.tie(pair->first, pair->second);
        pairs.push_back(*pair);
    }
    return pairs;
}

// Next loses its predecessor and follows prev; checked beforehand.
void tie(Atom prev, Atom next) {
    // The old continuation goes first, because its open predecessor would match the new fact as
    // well. An arc without a predecessor has nothing to remove, so the result is ignored.
    retract_model(continuation(Term::var(), Term(next)));
    assert_model(continuation(Term(prev), Term(next)));
}

// Finds the continuations that cross the border of s, where one section has s itself as its end
// node and the other has a node contained in s. The first loop takes links going out, whose next
// section starts at s; the second takes links coming in, whose previous section ends at s.
std::vector<ArcPair> equivalences_in_order(Atom s) {
    std::vector<ArcPair> out;
    for (Atom next : structure::arcs_from(s)) {
        auto prev = predecessor(next);
        if (!prev) continue;
        auto end = to_node(*prev);
        if (end && container_of(*end) == s) out.push_back({*prev, next});
    }
    for (Atom prev : structure::arcs_into(s)) {
        for (Atom next : successors(prev)) {
            auto start = from_node(next);
            if (start && container_of(*start) == s) out.push_back({prev, next});
        }
    }
    return out;
}

// The equivalences of a submodel as a sorted list without repeats; empty
// for anything else and for a submodel without any.
std::optional<Term> equivalence_list(const Term& submodel) {
    auto s = atom_of(submodel);
    if (!s || !has_class(Term(*s), Term(submodel_a))) return std::nullopt;
    std::vector<Term> pairs;
    for (const auto& [prev, next] : equivalences_in_order(*s)) pairs.push_back(arc_pair(prev, next));
    // No pairs gives no list rather than an empty one, so the words built on this fail for a
    // submodel without equivalences.
    if (pairs.empty()) return std::nullopt;
    sort_terms(pairs, true);
    return Term::list(pairs);
}

std::vector<ArcPair> arc_pairs(const Term& list) {
    std::vector<Term> items;
    list_to_vector(list, items);
    std::vector<ArcPair> out;
    // The unchecked dereference requires a list of valid arc pairs, as equivalence_list makes it;
    // a caller's own list has to go through addable_pairs.
    for (const Term& item : items) out.push_back(*arc_pair_of(item));
    return out;
}

}  // namespace

bool follows(const Term& next, const Term& prev, Cont k) { return query_model(continuation(prev, next), k); }

bool follows(const Term& next, const Term& prev) {
    return follows(next, prev, [] { return true; });
}

// Replaces whatever predecessor next had. Fails before any change when either name is no arc
// identifier or the tie would close a cycle.
bool now_follows(const Term& next, const Term& prev) {
    auto pair = arc_pair_of(Term::compound(names::minus, {prev, next}));
    if (!pair || PlannedChains().would_close_cycle(pair->first, pair->second)) return false;
    tie(pair->first, pair->second);
    return true;
}

bool no_longer_follows(const Term& next, const Term& prev) {
    // Removing may bind open arguments to the continuation found; keep lets those bindings stand
    // after success.
    TrailScope scope;
    if (!retract_model(continuation(prev, next))) return false;
    scope.keep();
    return true;
}

bool add_connection(const Term& pair) {
    const Term& p = pair.deref();
    return p.is_compound(names::minus, 2) && now_follows(p.arg(1), p.arg(0));
}

bool remove_connection(const Term& pair) {
    const Term& p = pair.deref();
    return p.is_compound(names::minus, 2) && no_longer_follows(p.arg(1), p.arg(0));
}

bool has_link_equivalence(const Term& submodel, const Term& pair, Cont k) {
    auto s = atom_of(submodel);
    if (!s) return false;
    // Offers the pairs in the order found, outgoing links first, while has_link_equivalences gives
    // them sorted. The named captures are needed because structured bindings are not capturable by
    // a plain reference default before C++20.
    for (const auto& [prev, next] : equivalences_in_order(*s))
        if (offer([&, &prev = prev, &next = next] { return unify(pair, arc_pair(prev, next)); }, k)) return true;
    return false;
}

bool has_link_equivalences(const Term& submodel, const Term& pairs) {
    TrailScope scope;
    auto list = equivalence_list(submodel);
    if (!list || !unify(pairs, *list)) return false;
    scope.keep();
    return true;
}

bool no_longer_has_link_equivalences(const Term& submodel, const Term& pairs) {
    TrailScope scope;
    auto list = equivalence_list(submodel);
    // The given pairs must match the complete sorted list, so a partial list fails and removes
    // nothing.
    if (!list || !unify(pairs, *list)) return false;
    for (const auto& [prev, next] : arc_pairs(*list)) retract_model(continuation(Term(prev), Term(next)));
    scope.keep();
    return true;
}

bool has_new_link_equivalences(const Term&, const Term& pairs) {
    // The whole list is checked before the first tie, so one bad pair leaves the store unchanged.
    auto planned = addable_pairs(pairs, {});
    if (!planned) return false;
    for (const auto& [prev, next] : *planned) tie(prev, next);
    return true;
}

bool has_changed_link_equivalences(const Term& submodel, const Term& pairs) {
    auto present = equivalence_list(submodel);
    if (!present) return false;
    const std::vector<ArcPair> removed = arc_pairs(*present);
    // The present pairs count as cut during the check, matching the order below, where they are
    // removed before the new ones are tied.
    auto planned = addable_pairs(pairs, removed);
    if (!planned) return false;
    for (const auto& [prev, next] : removed) retract_model(continuation(Term(prev), Term(next)));
    for (const auto& [prev, next] : *planned) tie(prev, next);
    return true;
}

std::vector<Atom> sections_before(Atom arc) { return earlier_sections(arc); }

std::vector<Atom> sections_after(Atom arc) { return later_sections(arc); }

bool sequence(const Term& earlier, const Term& later, Cont k) {
    // A bound later leads, since walking back follows single predecessors; with both bound this
    // also serves as the test.
    if (auto l = atom_of(later)) return offer_each(earlier_sections(*l), earlier, k);
    if (!later.is_var()) return false;
    auto e = atom_of(earlier);
    return e && offer_each(later_sections(*e), later, k);
}

bool sequence(const Term& earlier, const Term& later) {
    return sequence(earlier, later, [] { return true; });
}

bool equivalent_arcs(const Term& a, const Term& b) {
    const TrailMark mark = trail().mark();
    if (unify(a, b)) return true;
    // A failed unification can leave part of its bindings behind, and these must go before the
    // chain is searched. Two branches of one fork are not equivalent: neither lies before the
    // other.
    trail().undo_to(mark);
    return sequence(a, b) || sequence(b, a);
}

bool initiates(const Term& arc, const Term& node, Cont k) {
    if (auto a = atom_of(arc)) {
        std::vector<Atom> candidates{*a};
        for (Atom e : earlier_sections(*a)) candidates.push_back(e);
        // At most one candidate lacks a predecessor, the first section of the chain, so the loop
        // returns at it with a single answer. A chain closed into a loop has no such section and
        // fails.
        for (Atom c : candidates) {
            if (predecessor(c)) continue;
            auto start = from_node(c);
            return start && offer([&] { return unify(node, Term(*start)); }, k);
        }
        return false;
    }
    const auto n = atom_of(node);
    if (!arc.is_var() || !n) return false;
    for (Atom first : structure::arcs_from(*n)) {
        // Only first sections count: an arc that leaves the node as a continuation of another
        // belongs to a chain begun elsewhere.
        if (predecessor(first)) continue;
        std::vector<Atom> chain{first};
        for (Atom l : later_sections(first)) chain.push_back(l);
        if (offer_each(chain, arc, k)) return true;
    }
    return false;
}

bool initiates(const Term& arc, const Term& node) {
    return initiates(arc, node, [] { return true; });
}

bool terminates(const Term& arc, const Term& node, Cont k) {
    if (auto a = atom_of(arc)) {
        std::vector<Atom> candidates{*a};
        for (Atom l : later_sections(*a)) candidates.push_back(l);
        // Unlike initiates, this goes on after an answer, since each branch has its own last
        // section and end node.
        for (Atom c : candidates) {
            if (!successors(c).empty()) continue;
            auto end = to_node(c);
            if (end && offer([&] { return unify(node, Term(*end)); }, k)) return true;
        }
        return false;
    }
    const auto n = atom_of(node);
    if (!arc.is_var() || !n) return false;
    // When two branches of a chain both end at this node, the sections they share are offered once
    // for each branch.
    for (Atom last : structure::arcs_into(*n)) {
        if (!successors(last).empty()) continue;
        std::vector<Atom> chain{last};
        for (Atom e : earlier_sections(last)) chain.push_back(e);
        if (offer_each(chain, arc, k)) return true;
    }
    return false;
}

bool terminates(const Term& arc, const Term& node) {
    return terminates(arc, node, [] { return true; });
}

bool connects(const Term& arc, const Term& from, const Term& to, Cont k) {
    // The first walk binds arc, so the second runs from a known arc. Leading with a bound from
    // keeps the search to chains that start there; with from open, to or arc must be bound for
    // terminates to find anything.
    if (!from.is_var()) return initiates(arc, from, [&] { return terminates(arc, to, k); });
    return terminates(arc, to, [&] { return initiates(arc, from, k); });
}

bool connects(const Term& arc, const Term& from, const Term& to) {
    return connects(arc, from, to, [] { return true; });
}

}  // namespace eng
