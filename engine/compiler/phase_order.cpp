#include "compiler/phase_order.h"

#include <memory>

#include "compiler/block_order.h"
#include "compiler/converted_blocks.h"
#include "compiler/deeper_levels.h"
#include "expressions/context_paths.h"
#include "terms/order.h"
#include "terms/unify.h"

namespace eng {

namespace {

const Atom vm_loop("vm_loop");
const Atom existence_tested("existence_tested");
const Atom check_phase("check_phase");
const Atom finish_level("finish_level");
const Atom new_context("new_context");
const Atom enumerate("enumerate");
const Atom vm_spec_pair("vm_spec_pair");

const void* identity(const Term& block) { return BlockView(block).info().compound_cell(); }

// The blocks a block waits for, in the order of order/2: its entries that
// are blocks, then the blocks inside its earlier/1 entries.
template <class F>
void for_each_prerequisite(const Term& block, F&& f) {
    const Term deps = BlockView(block).deps();
    for (Term d = deps; d.is_cons(); d = d.arg(1).deref())
        if (is_block(d.arg(0))) f(d.arg(0).deref());
    for (Term d = deps; d.is_cons(); d = d.arg(1).deref()) {
        const Term& e = d.arg(0).deref();
        if (e.is_compound(block_atoms::earlier, 1) && is_block(e.arg(0))) f(e.arg(0).deref());
    }
}

// Kinds hold each other back when they are the same or either is unset.
bool same_kind(const Term& a, const Term& b) {
    const Term& ka = *BlockView(a).info_field(0);
    const Term& kb = *BlockView(b).info_field(0);
    return ka.is_var() || kb.is_var() || identical(ka, kb);
}

bool has_prerequisite_of_kind(const Term& block) {
    bool held = false;
    for_each_prerequisite(block, [&](const Term& p) { held = held || (not_yet_ordered(p) && same_kind(block, p)); });
    return held;
}

// The step admits the phase: a block without actions goes in any phase,
// one with actions in the phase of its step, or in this one when its step
// is unset.
bool step_admits(const Term& block, int64_t phase) {
    const BlockView b(block);
    if (b.actions().is_nil()) return true;
    const Term& step = *b.info_field(2);
    return step.is_var() || (step.is_int() && step.as_int() == phase);
}

void give_phase(const Term& block, int64_t phase) {
    const BlockView b(block);
    bind(*b.info_field(3), Term::integer(phase));
    if (!b.actions().is_nil() && b.info_field(2)->is_var()) bind(*b.info_field(2), Term::integer(phase));
}

std::vector<Term> entries(const Term& path) {
    auto list = entries_of(path);
    return list ? *list : std::vector<Term>{};
}

// `tail` (innermost first) is the end of `path`.
bool ends_with(const std::vector<Term>& path, const std::vector<Term>& tail) {
    if (tail.size() > path.size()) return false;
    for (std::size_t k = 1; k <= tail.size(); ++k)
        if (!identical(path[path.size() - k], tail[tail.size() - k])) return false;
    return true;
}

bool match_block_list(const Term& out, const std::vector<Term>& blocks) {
    const TrailMark m = trail().mark();
    Term o = out.deref();
    std::size_t i = 0;
    for (; i < blocks.size() && !o.is_var(); ++i, o = o.arg(1).deref()) {
        if (!o.is_cons() || !match_entry(o.arg(0), blocks[i])) {
            trail().undo_to(m);
            return false;
        }
    }
    if (unify(o, Term::list(std::span<const Term>(blocks.data() + i, blocks.size() - i)))) return true;
    trail().undo_to(m);
    return false;
}

}  // namespace

PhaseSequences::PhaseSequences(int64_t phase, const Term& level_context, const std::vector<Term>& pending,
                               const std::vector<Term>& tests, const std::vector<Term>& set_aside)
    : phase_(phase), start_(trail().mark()) {
    for (const Term& b : pending)
        if (not_yet_ordered(b) && index_.emplace(identity(b), static_cast<int>(pending_.size())).second)
            pending_.push_back(b.deref());
    const std::size_t n = pending_.size();
    eligible_.assign(n, 0);
    placed_.assign(n, 0);
    blockers_.assign(n, 0);
    aside_.assign(n, 0);
    delayable_.assign(n, 0);
    dependents_.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        const Term& b = pending_[i];
        eligible_[i] = step_admits(b, phase);
        delayable_[i] = delayable(b);
        for_each_prerequisite(b, [&](const Term& p) {
            if (!not_yet_ordered(p) || !same_kind(b, p)) return;
            ++blockers_[i];
            const auto at = index_.find(identity(p));
            if (at != index_.end()) dependents_[at->second].push_back(static_cast<int>(i));
        });
        if (eligible_[i] && blockers_[i] == 0) ready_.insert(static_cast<int>(i));
    }
    for (const Term& b : set_aside) {
        const auto at = is_block(b) ? index_.find(identity(b)) : index_.end();
        if (at != index_.end()) ++aside_[at->second];
    }
    for (const Term& entry : entries(level_context)) {
        if (!is_submodel_entry(entry, vm_loop, 4)) continue;
        const Term token = Term::compound(existence_tested, {entry.arg(0)});
        for (const Term& t : tests) {
            TrailScope undo;
            if (is_block(t) && unify(t.deref().arg(0), token)) tests_.push_back(t.deref());
        }
    }
}

bool PhaseSequences::acceptable(int i) const { return !placed_[i] && eligible_[i] && blockers_[i] == 0 && !aside_[i]; }

int PhaseSequences::choose() {
    for (const Term& test : tests_)
        if (not_yet_ordered(test)) return choose_on_walk(test);
    for (const int i : ready_)
        if (!aside_[i]) return i;
    return -1;
}

// Depth first from the existence test through its unordered prerequisites
// that lie in its level or deeper; the first block reached that may be
// placed is chosen.  A block is entered once per walk: all that can be
// reached from it was offered the first time.
//
// The walk is kept from one choice to the next while blocks are only
// placed.  A fresh walk would repeat it up to the block just placed, which
// it now passes over, unless placing that block made a block entered
// earlier placeable.  When that block is the last one entered, the fresh
// walk stops there, as the kept walk does by leaving it; in any other case
// the walk starts afresh.
int PhaseSequences::choose_on_walk(const Term& test) {
    const void* test_id = identity(test);
    if (walk_.test != test_id || walk_.woken.size() > 1 ||
        (walk_.woken.size() == 1 && (walk_.stack.empty() || walk_.stack.back().id != walk_.woken.front()))) {
        walk_ = Walk{};
        walk_.test = test_id;
        walk_.scope = entries(BlockView(test).context());
        if (const int i = offered(test); i >= 0) return i;
        enter(test);
    } else if (walk_.woken.size() == 1) {
        walk_.woken.clear();
        const int i = offered(walk_.stack.back().block);
        walk_.stack.pop_back();
        return i;
    }
    while (!walk_.stack.empty()) {
        WalkStep& top = walk_.stack.back();
        if (top.next == top.prerequisites.size()) {
            walk_.stack.pop_back();
            continue;
        }
        const Term p = top.prerequisites[top.next++];
        if (!not_yet_ordered(p) || walk_.entered.count(identity(p))) continue;
        if (!ends_with(entries(BlockView(p).context()), walk_.scope)) continue;
        if (const int i = offered(p); i >= 0) {
            walk_.entered.insert(identity(p));
            return i;
        }
        enter(p);
    }
    return -1;
}

int PhaseSequences::offered(const Term& block) const {
    const auto at = index_.find(identity(block));
    return at != index_.end() && acceptable(at->second) ? at->second : -1;
}

void PhaseSequences::enter(const Term& block) {
    walk_.entered.insert(identity(block));
    WalkStep step{block, identity(block), {}, 0};
    for_each_prerequisite(block, [&](const Term& p) { step.prerequisites.push_back(p); });
    walk_.stack.push_back(std::move(step));
}

void PhaseSequences::place(int i) {
    give_phase(pending_[i], phase_);
    placed_[i] = 1;
    ready_.erase(i);
    for (const int j : dependents_[i]) {
        if (--blockers_[j] != 0 || !eligible_[j] || placed_[j]) continue;
        ready_.insert(j);
        if (!aside_[j] && walk_.entered.count(identity(pending_[j]))) walk_.woken.push_back(identity(pending_[j]));
    }
}

void PhaseSequences::take_back(int i) {
    walk_ = Walk{};
    for (const int j : dependents_[i])
        if (blockers_[j]++ == 0) ready_.erase(j);
    placed_[i] = 0;
    if (eligible_[i] && blockers_[i] == 0) ready_.insert(i);
}

void PhaseSequences::grow() {
    for (;;) {
        Frame f{trail().mark(), -1, {}};
        f.chosen = choose();
        frames_.push_back(std::move(f));
        if (frames_.back().chosen < 0) return;
        place(frames_.back().chosen);
    }
}

void PhaseSequences::pop() {
    for (const int c : frames_.back().set_aside) --aside_[c];
    frames_.pop_back();
}

bool PhaseSequences::first() {
    grow();
    return true;
}

bool PhaseSequences::next() {
    while (!frames_.empty()) {
        Frame& f = frames_.back();
        trail().undo_to(f.mark);
        const int c = f.chosen;
        if (c < 0) {
            pop();
            continue;
        }
        take_back(c);
        f.chosen = -1;
        if (!delayable_[c]) {
            pop();
            continue;
        }
        ++aside_[c];
        f.set_aside.push_back(c);
        walk_ = Walk{};
        f.chosen = choose();
        if (f.chosen >= 0) {
            place(f.chosen);
            grow();
        }
        return true;
    }
    trail().undo_to(start_);
    return false;
}

std::vector<Term> PhaseSequences::sequence() const {
    std::vector<Term> out;
    for (const Frame& f : frames_)
        if (f.chosen >= 0) out.push_back(pending_[f.chosen]);
    return out;
}

// The level is ordered in rounds: a phase sequence, then the first sublevel
// that qualifies, then the next round over the same level, until a round
// finds no sublevel.  Going back up, each round's later check runs once
// everything after it is ordered; a round whose check fails, or whose
// successors cannot be ordered, takes its next phase sequence (undoing the
// rounds after it).  Rounds are kept in a list rather than on the stack, so
// a level with many sublevels does not deepen the recursion.
std::optional<std::vector<Term>> order_assignments(int64_t phase, const Term& level_context, const Level& level,
                                                   const std::vector<Term>& tests) {
    struct Round {
        std::unique_ptr<PhaseSequences> sequences;
        std::vector<Term> part;  // the sublevel ordered after the sequence
    };
    std::vector<Round> rounds;
    auto start_round = [&] {
        rounds.push_back({std::make_unique<PhaseSequences>(phase, level_context, level.blocks, tests), {}});
        rounds.back().sequences->first();
    };
    start_round();
    for (;;) {
        SublevelPart part = order_next_sublevel(phase, level_context, level, tests);
        if (part.outcome == SublevelPart::taken) {
            rounds.back().part = std::move(part.instructions);
            start_round();
            continue;
        }
        bool ordered_after = part.outcome == SublevelPart::none;
        std::size_t i = rounds.size() - 1;
        for (;;) {
            if (ordered_after && later_served(rounds[i].sequences->sequence(), level_context)) {
                if (i == 0) {
                    std::vector<Term> out;
                    for (const Round& r : rounds) {
                        const std::vector<Term> placed = r.sequences->sequence();
                        out.insert(out.end(), placed.begin(), placed.end());
                        out.insert(out.end(), r.part.begin(), r.part.end());
                    }
                    return out;
                }
                --i;
                continue;
            }
            rounds.resize(i + 1);
            rounds[i].part.clear();
            if (rounds[i].sequences->next()) break;
            rounds.pop_back();
            if (rounds.empty()) return std::nullopt;
            i = rounds.size() - 1;
            ordered_after = false;
        }
    }
}

bool get_next_evaluation(const Term& pending, const Term& phase, const Term& rest, const Term& block, Cont k) {
    std::vector<Term> list = entries(pending);
    if (!phase.is_int()) return false;
    const int64_t p = phase.as_int();
    const bool given = !block.is_var();
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Term b = list[i];
        if (given && !same_block(block, b)) continue;
        if (!not_yet_ordered(b) || !step_admits(b, p) || has_prerequisite_of_kind(b)) continue;
        std::vector<Term> others = list;
        others.erase(others.begin() + static_cast<std::ptrdiff_t>(i));
        const bool done = offer(
            [&] {
                const BlockView v(b);
                if (!v.actions().is_nil() && v.info_field(2)->is_var()) bind(*v.info_field(2), phase);
                return match_entry(block, b) && match_block_list(rest, others);
            },
            k);
        if (done) return true;
    }
    return false;
}

bool delayable(const Term& block) {
    if (!is_block(block)) return false;
    for (Term d = BlockView(block).deps(); d.is_cons(); d = d.arg(1).deref())
        if (d.arg(0).is_compound(block_atoms::later, 1)) return true;
    return false;
}

bool later_served(const std::vector<Term>& sequence, const Term& level_context) {
    const std::vector<Term> here = entries(level_context);
    for (const Term& m : sequence) {
        for (Term d = BlockView(m).deps(); d.is_cons(); d = d.arg(1).deref()) {
            const Term& e = d.arg(0).deref();
            if (!e.is_compound(block_atoms::later, 1) || !not_yet_ordered(e.arg(0))) continue;
            const std::vector<Term> there = entries(BlockView(e.arg(0)).context());
            if (there.size() >= here.size() || !ends_with(here, there)) return false;
        }
    }
    return true;
}

Term relevant(int64_t phase, const Term& context) {
    const Term c = context.deref();
    if (c.is_compound(new_context, 2) && c.arg(1).is_int() && phase < c.arg(1).as_int()) return Term::list({c});
    return Term(atoms::nil);
}

std::optional<std::vector<Term>> add_phase_conditions(const PhaseLists& lists, int64_t first_phase,
                                                      const std::vector<Term>& new_contexts) {
    if (lists.empty()) return std::nullopt;
    std::vector<Term> out;
    for (std::size_t i = 0; i + 1 < lists.size(); ++i) {
        if (lists[i].empty()) continue;
        const int64_t q = first_phase + static_cast<int64_t>(i);
        std::vector<Term> kept;
        for (const Term& c : new_contexts)
            if (const Term r = relevant(q, c); r.is_cons()) kept.push_back(r.arg(0));
        out.push_back(instruction_block(Term::compound(check_phase, {Term::integer(q), Term::list(kept)})));
        out.insert(out.end(), lists[i].begin(), lists[i].end());
        out.push_back(instruction_block(Term(finish_level)));
    }
    out.insert(out.end(), lists.back().begin(), lists.back().end());
    return out;
}

Term get_vmsps(const Term& block) {
    if (!is_block(block)) return Term(atoms::nil);
    const BlockView b(block);
    if (!b.target().is_compound(enumerate, 1)) return Term(atoms::nil);
    const Term step = b.info_field(2) ? *b.info_field(2) : Term::var();
    return Term::list({Term::compound(vm_spec_pair, {b.target().arg(0), step})});
}

}  // namespace eng
