#include "model/edit_journal.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <unordered_map>
#include <utility>

#include "model/database.h"
#include "terms/error.h"
#include "terms/order.h"
#include "terms/unify.h"

namespace eng::hooks {

Hook<void(JournalRemnant&&)> taking_back_fell_short("taking_back_fell_short", [](JournalRemnant&&) {});

}  // namespace eng::hooks

namespace eng {

struct JournalStep {
    enum class Kind : unsigned char { stored, removed, entered, cancelled };
    explicit JournalStep(Kind k) : kind(k) {}
    Kind kind;
    LogSide side = LogSide::additions;
    std::size_t slot = 0;
    Term fact;                   // stored: the fact added; cancelled: the entry
    std::vector<Term> facts;     // stored: what it replaced; removed: what went out
    std::vector<Term> siblings;  // removed parts of a pattern: their parent's parts, in order
    std::size_t place = 0;       // removed part: how many parts came before it
};

namespace {

using Step = JournalStep;

const Atom is_node_a("is_node"), is_arc_a("is_arc"), subsystem_a("subsystem");

struct Journal {
    // A journal opened while none is, as a goal's end does from a
    // destructor (OutsideGesture), needs no memory.
    Journal() { marks.reserve(8); }
    std::vector<Step> steps;
    std::vector<std::size_t> marks;  // of the open journals, innermost last
    // The step that holds a parent's parts as they were before the first
    // removal among them, by the parent's atom index.
    std::unordered_map<uint32_t, std::size_t> parts_kept_at;
    // Whether the outermost open journal spans goals; if so, room for the
    // steps its goal's journals recorded, to move them out of it.
    bool spans_goals = false;
    std::vector<Step> cut_room;
};

Journal& journal() {
    static Journal instance;
    return instance;
}

void put_back(const std::vector<Term>& facts) {
    for (const Term& f : facts) my_assert(f);
}

// The parts of a node, newest first, as subsystem facts.
std::vector<Term> parts_of(const Term& parent) {
    std::vector<Term> parts;
    const Term part = Term::var();
    const Term pattern = Term::compound(subsystem_a, {parent, part});
    query_model(pattern, [&] {
        parts.push_back(Term::compound(subsystem_a, {parent, part.deref()}));
        return false;
    });
    return parts;
}

// Gives a parent its parts again in the order they had: each is taken out
// and added again, oldest first, so that the newest ends first.
void restore_parts(const std::vector<Term>& siblings) {
    for (const Term& part : parts_of(siblings.front().arg(0))) my_retract(part);
    for (auto it = siblings.rbegin(); it != siblings.rend(); ++it) my_assert(*it);
}

// How many parts of the parent come before the part; the walk stops there.
std::size_t place_among_parts(const Term& parent, const Term& part) {
    std::size_t before = 0;
    const Term each = Term::var();
    query_model(Term::compound(subsystem_a, {parent, each}), [&] {
        if (identical(each, part)) return true;
        ++before;
        return false;
    });
    return before;
}

// Puts a part back with `place` parts before it: in its place at once; or,
// while the store is being walked, those parts are taken out, the part
// added (it goes first), and they are added again, the last first.
void put_back_part(const Term& part, std::size_t place) {
    if (assert_part_below(part, place).has_value()) return;
    std::vector<Term> before;
    const Term each = Term::var();
    query_model(Term::compound(subsystem_a, {part.arg(0), each}), [&] {
        if (before.size() == place) return true;
        before.push_back(Term::compound(subsystem_a, {part.arg(0), each.deref()}));
        return false;
    });
    for (const Term& p : before) my_retract(p);
    my_assert(part);
    for (auto it = before.rbegin(); it != before.rend(); ++it) my_assert(*it);
}

void reverse(const Step& step) {
    switch (step.kind) {
    case Step::Kind::stored:
        my_retract(step.fact);
        put_back(step.facts);
        break;
    case Step::Kind::removed:
        if (!step.siblings.empty()) restore_parts(step.siblings);
        else if (step.fact.is_compound(subsystem_a, 2)) put_back_part(step.fact, step.place);
        else put_back(step.facts);
        break;
    case Step::Kind::entered: withdraw_log_entry(step.side, step.slot); break;
    case Step::Kind::cancelled: revive_log_entry(step.side, step.slot, step.fact); break;
    }
}

bool is_log_step(const Step& step) {
    return step.kind == Step::Kind::entered || step.kind == Step::Kind::cancelled;
}

// Takes back the newest change recorded after mark: its store record and
// the log records that follow it.  The store goes back first, and only
// once it has do the entries go: a change runs out of memory on its way
// back whole or not at all, its fact and its entries together, as it was
// made (change_log.h).  Room for the entries that come back is taken
// before either.
void take_back_newest_change(std::vector<Step>& steps, std::size_t mark) {
    std::size_t start = steps.size() - 1;
    while (start > mark && is_log_step(steps[start])) --start;
    if (is_log_step(steps[start])) {
        // Entries with no change to the store before them: one by one.
        reverse(steps.back());
        steps.pop_back();
        return;
    }
    std::size_t revived = 0;
    for (std::size_t at = start + 1; at < steps.size(); ++at)
        if (steps[at].kind == Step::Kind::cancelled) ++revived;
    make_room_to_revive(revived);
    reverse(steps[start]);
    for (std::size_t at = steps.size(); at-- > start + 1;) reverse(steps[at]);
    steps.erase(steps.begin() + static_cast<std::ptrdiff_t>(start), steps.end());
}

// How many times the log has drained: a remnant made before the last
// drain names entries that have left it for good.
std::size_t& drains() {
    static std::size_t count = 0;
    return count;
}

void record(Step step) {
    if (!journal().marks.empty()) journal().steps.push_back(std::move(step));
}

void close_one() {
    Journal& j = journal();
    if (!j.marks.empty()) j.marks.pop_back();
    if (j.marks.empty()) {
        j.steps.clear();
        j.parts_kept_at.clear();
        j.spans_goals = false;
        std::vector<Step>().swap(j.cut_room);
    }
}

// Whether the innermost open journal is the outermost of its goal: the
// only one open, or the only one inside a journal that spans goals.
bool outermost_of_goal() {
    const Journal& j = journal();
    return j.marks.size() == 1 || (j.marks.size() == 2 && j.spans_goals);
}

// The steps recorded since mark, moved out of the journal into a remnant,
// asking for no memory: the whole journal when it is the only one open,
// else into the room taken for them as they were recorded.  Nothing where
// that room falls short; the steps then stay.
std::optional<JournalRemnant> move_out_since(std::size_t mark) {
    Journal& j = journal();
    const auto from = j.steps.begin() + static_cast<std::ptrdiff_t>(mark);
    std::erase_if(j.parts_kept_at, [&](const auto& kept) { return kept.second >= mark; });
    if (j.marks.size() == 1) {
        j.steps.erase(j.steps.begin(), from);
        return JournalRemnant(std::move(j.steps));
    }
    if (j.cut_room.capacity() < j.steps.size() - mark) return std::nullopt;
    j.cut_room.clear();
    std::move(from, j.steps.end(), std::back_inserter(j.cut_room));
    j.steps.erase(from, j.steps.end());
    return JournalRemnant(std::move(j.cut_room));
}

// Whether the innermost open journal already holds the parent's parts as
// they were before its first removal among them.  Taking back reverses the
// later removals first, each putting its part back anywhere, then that
// step gives the parts their order: so one copy of them serves every
// removal, and removing the parts of a parent one by one costs no more
// than their number.
bool parts_kept(const Term& parent) {
    const Journal& j = journal();
    const auto at = j.parts_kept_at.find(parent.as_atom().index());
    if (at == j.parts_kept_at.end() || j.marks.empty()) return false;
    const std::size_t i = at->second;
    if (i < j.marks.back() || i >= j.steps.size()) return false;
    const Step& step = j.steps[i];
    return step.kind == Step::Kind::removed && !step.siblings.empty() &&
           identical(step.siblings.front().arg(0), parent);
}

}  // namespace

std::size_t open_edit_journal() {
    Journal& j = journal();
    j.marks.push_back(j.steps.size());
    return j.steps.size();
}

std::size_t open_spanning_edit_journal() {
    Journal& j = journal();
    if (!j.marks.empty()) return open_edit_journal();
    const std::size_t mark = open_edit_journal();
    j.spans_goals = true;
    return mark;
}

void close_edit_journal() { close_one(); }

void take_back_edit_journal(std::size_t mark) {
    Journal& j = journal();
    // A drain since the open has put the steps before it out of reach.
    if (!j.marks.empty()) mark = std::min(mark, j.marks.back());
    try {
        while (j.steps.size() > mark) take_back_newest_change(j.steps, mark);
    } catch (...) {
        // A change whose taking back raised (out of memory, say) stands
        // whole, in the store and in the log; the changes not reached
        // stay recorded for an enclosing journal of the goal to take back,
        // and this one closes all the same.  With none to take them back,
        // they leave the journal as its remnant, which the engine hears of.
        std::optional<JournalRemnant> left;
        if (outermost_of_goal()) left = move_out_since(mark);
        close_one();
        if (left) {
            try {
                hooks::taking_back_fell_short(std::move(*left));
            } catch (...) {
            }
        }
        throw;
    }
    close_one();
}

JournalRemnant::JournalRemnant(std::vector<JournalStep>&& steps) : steps_(std::move(steps)), drains_(drains()) {}
JournalRemnant::JournalRemnant(JournalRemnant&&) noexcept = default;
JournalRemnant& JournalRemnant::operator=(JournalRemnant&&) noexcept = default;
JournalRemnant::~JournalRemnant() = default;

void JournalRemnant::take_back() {
    if (steps_.empty()) return;
    if (drains_ != drains()) {
        // Its entries have left the log: what it would put back there
        // would stand for no change.
        steps_.clear();
        throw_existence_error("edit_journal", Term::atom("remnant"));
    }
    while (!steps_.empty()) take_back_newest_change(steps_, 0);
}

bool JournalRemnant::taken_back() const { return steps_.empty(); }

void each_fact_to_put_back(FunctionRef<void(const Term&)> visit) {
    for (const Step& step : journal().steps) {
        if (step.kind == Step::Kind::cancelled || step.kind == Step::Kind::removed) visit(step.fact);
        for (const Term& fact : step.facts) visit(fact);
        for (const Term& part : step.siblings) visit(part);
    }
}

bool edit_journal_open() { return !journal().marks.empty(); }

std::size_t edit_journal_depth() { return journal().marks.size(); }

bool edit_journal_holds_changes(std::size_t mark) {
    const Journal& j = journal();
    if (j.marks.empty()) return false;
    return j.steps.size() > std::min(mark, j.marks.back());
}

std::size_t edit_journal_place() { return journal().steps.size(); }

void keep_edit_journal_since(std::size_t place) {
    Journal& j = journal();
    if (place >= j.steps.size()) return;
    j.steps.erase(j.steps.begin() + static_cast<std::ptrdiff_t>(place), j.steps.end());
    std::erase_if(j.parts_kept_at, [&](const auto& kept) { return kept.second >= place; });
    for (std::size_t& mark : j.marks) mark = std::min(mark, place);
}

void journal_log_drained() {
    ++drains();
    Journal& j = journal();
    j.steps.clear();
    j.parts_kept_at.clear();
    for (std::size_t& mark : j.marks) mark = 0;
}

void journal_store_addition(const Term& stored, std::vector<Term> replaced) {
    Step step{Step::Kind::stored};
    step.fact = stored;
    step.facts = std::move(replaced);
    record(std::move(step));
}

RemovalContext context_of_removal(const Term& fact) {
    const Term& f = fact.deref();
    if (f.is_compound(is_node_a, 1) || f.is_compound(is_arc_a, 1)) return {replaced_facts(f), {}};
    if (!f.is_compound(subsystem_a, 2)) return {};
    const Term& parent = f.arg(0).deref();
    if (!parent.is_atom() || parts_kept(parent)) return {};
    if (f.arg(1).deref().is_atom()) return {{}, {}, place_among_parts(parent, f.arg(1).deref())};
    return {{}, parts_of(parent)};
}

namespace {

void make_room(std::vector<Step>& steps, std::size_t size, std::size_t more) {
    if (steps.capacity() < size + more) steps.reserve(std::max(size + more, 2 * size));
}

}  // namespace

void make_journal_room(std::size_t steps) {
    Journal& j = journal();
    make_room(j.steps, j.steps.size(), steps);
    // What a goal's journals record inside a spanning one may have to be
    // moved out of it.
    if (j.spans_goals && j.marks.size() >= 2) make_room(j.cut_room, j.steps.size() - j.marks[1], steps);
}

JournalRemoval journal_removal(const Term& removed, const RemovalContext& context) {
    Journal& j = journal();
    JournalRemoval out;
    if (j.marks.empty()) return out;
    out.facts = context.record.empty() ? std::vector<Term>{copy_term(removed)} : context.record;
    const Term& r = removed.deref();
    if (context.siblings.empty() && r.is_compound(subsystem_a, 2) && r.arg(0).deref().is_atom() &&
        r.arg(1).deref().is_atom() && !parts_kept(r.arg(0).deref())) {
        out.fact = copy_term(r);
        out.place = context.place;
    }
    // A pattern that removes several parts carries the parts to each.  Its
    // record is the next the journal takes: should the removal not happen,
    // parts_kept finds no such record there.
    if (!context.siblings.empty()) {
        const Term& parent = context.siblings.front().arg(0);
        if (!parts_kept(parent)) {
            j.parts_kept_at[parent.deref().as_atom().index()] = j.steps.size();
            out.siblings = context.siblings;
        }
    }
    return out;
}

void journal_store_removal(JournalRemoval removal) {
    if (journal().marks.empty() || removal.facts.empty()) return;
    Step step{Step::Kind::removed};
    step.fact = std::move(removal.fact);
    step.facts = std::move(removal.facts);
    step.siblings = std::move(removal.siblings);
    step.place = removal.place;
    record(std::move(step));
}

void journal_log_entered(LogSide side, std::size_t slot) {
    Step step{Step::Kind::entered};
    step.side = side;
    step.slot = slot;
    record(std::move(step));
}

void journal_log_cancelled(LogSide side, std::size_t slot, const Term& fact) {
    Step step{Step::Kind::cancelled};
    step.side = side;
    step.slot = slot;
    step.fact = fact;
    record(std::move(step));
}

}  // namespace eng
