#include "change_log.h"

#include <algorithm>
#include <bit>
#include <optional>
#include <unordered_map>
#include <vector>

#include "terms/order.h"
#include "terms/unify.h"
#include "database.h"
#include "edit_journal.h"
#include "entry_models.h"

namespace eng {
namespace {

const Atom add_a("add"), remove_a("remove");
const Atom graphical_info_a("graphical_info"), hide_contents_a("hide_contents"), node_refinement_a("node_refinement"),
    arc_info_a("arc_info"), complete_a("complete"), caption_offset_a("caption_offset"),
    node_attribute_a("node_attribute"), c_new_a("c_new");

uint64_t mix(uint64_t h, uint64_t v) {
    h ^= v + 0x9E3779B97F4A7C15ULL + (h << 6) + (h >> 2);
    return h * 0xFF51AFD7ED558CCDULL;
}

// A hash of a ground term that agrees with unification: terms that unify
// hash alike.
uint64_t term_hash(const Term& t) {
    uint64_t h = 0;
    const Term* p = &t;
    for (;;) {  // the last argument is followed in the loop, so long lists cost no stack
        const Term& d = p->deref();
        switch (d.tag()) {
        case Kind::Atom: return mix(mix(h, 1), d.as_atom().index());
        case Kind::Int: return mix(mix(h, 2), static_cast<uint64_t>(d.as_int()));
        case Kind::Float: return mix(mix(h, 3), std::bit_cast<uint64_t>(d.as_float()));
        case Kind::Var: return mix(h, 4);
        case Kind::Compound: break;
        }
        const unsigned arity = d.arity();
        h = mix(mix(h, 5), (uint64_t{d.name().index()} << 8) ^ arity);
        for (unsigned i = 0; i + 1 < arity; ++i) h = mix(h, term_hash(d.arg(i)));
        p = &d.arg(arity - 1);
    }
}

bool unifiable(const Term& a, const Term& b) {
    TrailScope undo;
    return unify(a, b);
}

// Which entries an operation concerns: every one, or those of one model
// with those that belong to none yet.
struct Scope {
    bool every = true;
    Owner top = no_model;
    bool takes(Owner owner) const { return every || owner == top || owner == no_model; }
};
constexpr Scope every_entry{};
Scope model_scope(Atom top) { return Scope{false, top.index()}; }

// The pending entries by model: how many, and how many of them are no
// derived marks.  A handful of models have entries at a time, so a short
// list serves, with room kept for a model that comes (make_room).
class Tally {
public:
    struct Count {
        std::size_t entries = 0, to_record = 0;
    };
    void change(Owner owner, bool cache, bool up) {
        step(count_of(owner), cache, up);
        step(all_, cache, up);
    }
    Count of(Scope scope) const {
        if (scope.every) return all_;
        Count sum = at(scope.top);
        const Count unowned = at(no_model);
        sum.entries += unowned.entries;
        sum.to_record += unowned.to_record;
        return sum;
    }
    void clear() {
        by_owner_.clear();
        last_ = 0;
        all_ = {};
    }
    // Room for two models more: an entry's own and no model.
    void make_room() {
        if (by_owner_.capacity() - by_owner_.size() < 2) by_owner_.reserve(by_owner_.size() + 8);
    }

private:
    static void step(Count& c, bool cache, bool up) {
        if (up) {
            ++c.entries;
            if (!cache) ++c.to_record;
        } else {
            --c.entries;
            if (!cache) --c.to_record;
        }
    }
    // Entries come and go in runs of one model: its count is looked at
    // first.
    Count& count_of(Owner owner) {
        if (last_ < by_owner_.size() && by_owner_[last_].first == owner) return by_owner_[last_].second;
        for (last_ = 0; last_ < by_owner_.size(); ++last_)
            if (by_owner_[last_].first == owner) return by_owner_[last_].second;
        by_owner_.push_back({owner, Count{}});
        return by_owner_.back().second;
    }
    Count at(Owner owner) const {
        for (const auto& [o, count] : by_owner_)
            if (o == owner) return count;
        return Count{};
    }
    std::vector<std::pair<Owner, Count>> by_owner_;
    std::size_t last_ = 0;
    Count all_;
};

// The pending entries of one kind, oldest first, each with its model and
// whether it is a derived mark.  Ground facts are found through a hash of
// the fact, so cancelling a change does not scan the log.  The index is
// brought up to date only when the side is searched: a move that only adds
// never pays for indexing its additions.
class Side {
public:
    Side(Tally& tally, bool additions) : tally_(tally), additions_(additions) {}

    bool empty() const { return live_ == 0; }

    // Gives the entry's slot.
    std::size_t enter(const Term& fact, Owner owner, bool cache, bool may_reset) {
        if (live_ == 0 && may_reset && !facts_.empty()) reset();
        facts_.push_back(fact);
        alive_.push_back(1);
        owner_.push_back(owner);
        cache_.push_back(cache ? 1 : 0);
        const std::size_t at = facts_.size() - 1;
        count(at, true);
        if (owner == no_model) unowned_.push_back(static_cast<uint32_t>(at));
        return at;
    }

    struct Cancelled {
        std::size_t slot;
        Term fact;
    };

    // Room for `n` entries more, so that entering them asks for no memory.
    void make_room(std::size_t n) {
        grow(facts_, n);
        grow(alive_, n);
        grow(owner_, n);
        grow(cache_, n);
        grow(unowned_, n);
    }

    // An entry revived may join the list of those without a model.
    void make_room_to_revive(std::size_t n) { grow(unowned_, n); }

    // Brings the index up to date, before a change whose entry may cancel
    // one of this side's: the cancelling then asks for no memory.
    void index_now() {
        if (live_ > 0) index_pending();
    }

    // Takes out the oldest entry whose fact unifies with `fact`.  The
    // entries made since the side was last indexed (index_now), the few
    // of the change being logged, are looked at one by one.
    std::optional<Cancelled> cancel(const Term& fact) {
        if (live_ == 0) return std::nullopt;
        std::optional<std::size_t> oldest;
        if (is_ground(fact)) {
            if (auto it = chains_.find(term_hash(fact)); it != chains_.end()) {
                Chain& chain = it->second;
                while (chain.first != no_entry && !alive_[chain.first]) chain.first = same_hash_next_[chain.first];
                for (uint32_t at = chain.first; at != no_entry; at = same_hash_next_[at])
                    if (alive_[at] && unifiable(fact, facts_[at])) {
                        oldest = at;
                        break;
                    }
            }
            for (uint32_t at : open_) {
                if (oldest && at > *oldest) break;
                if (alive_[at] && unifiable(fact, facts_[at])) {
                    oldest = at;
                    break;
                }
            }
            for (std::size_t at = std::max(head_, indexed_); at < facts_.size() && !oldest; ++at)
                if (alive_[at] && unifiable(fact, facts_[at])) oldest = at;
        } else {
            // A fact with variables may unify with any entry.
            for (std::size_t at = head_; at < facts_.size() && !oldest; ++at)
                if (alive_[at] && unifiable(fact, facts_[at])) oldest = at;
        }
        if (!oldest) return std::nullopt;
        Cancelled out{*oldest, facts_[*oldest]};
        take(*oldest);
        return out;
    }

    // Takes an entry out again, unless it has left already.
    void withdraw(std::size_t at) {
        if (at < facts_.size() && alive_[at]) take(at);
    }

    // Makes a cancelled entry pending again in its old place, with the
    // model it had.  Its slot has kept its links in the hash chains (only
    // reset and compact cut them, and neither happens while a journal is
    // open); the chain's head may have moved past it.
    void revive(std::size_t at, const Term& fact) {
        if (at >= facts_.size() || alive_[at]) return;
        facts_[at] = fact;
        alive_[at] = 1;
        count(at, true);
        if (owner_[at] == no_model) unowned_.push_back(static_cast<uint32_t>(at));
        head_ = std::min(head_, at);
        if (at >= indexed_ || !is_ground(fact)) return;
        if (auto it = chains_.find(term_hash(fact)); it != chains_.end()) {
            Chain& chain = it->second;
            if (chain.first == no_entry || chain.first > at) chain.first = static_cast<uint32_t>(at);
        }
    }

    // Lets every entry leave at once.
    void clear() { reset(); }

    // Lets go of the index, which index_pending makes again when next
    // asked: the slots and the entries stay as they are.
    void release_index() {
        std::unordered_map<uint64_t, Chain>().swap(chains_);
        std::vector<uint32_t>().swap(same_hash_next_);
        std::vector<uint32_t>().swap(open_);
        indexed_ = 0;
    }

    // Lets the entries in scope leave one by one, the slots kept where
    // they are; asks for no memory, so that a move end can drain the log
    // once its step is made.
    void drop(Scope scope) {
        for (std::size_t at = head_; at < facts_.size(); ++at)
            if (alive_[at] && scope.takes(owner_[at])) take(at);
    }

    // Gives each pending entry of no model the model that `find` now
    // finds for it, if any.
    template <class Find>
    void place_unowned(Find&& find) {
        std::vector<uint32_t> still;
        for (uint32_t at : unowned_) {
            if (!alive_[at] || owner_[at] != no_model) continue;
            const Owner owner = find(facts_[at], additions_);
            if (owner == no_model) {
                still.push_back(at);
                continue;
            }
            count(at, false);
            owner_[at] = owner;
            count(at, true);
        }
        std::sort(still.begin(), still.end());
        still.erase(std::unique(still.begin(), still.end()), still.end());
        unowned_ = std::move(still);
    }

    // Whether some pending entry in scope passes the test; the log is left
    // as it is.
    bool any(FunctionRef<bool(bool added, const Term& fact)> test, Scope scope) const {
        for (std::size_t at = head_; at < facts_.size(); ++at)
            if (alive_[at] && scope.takes(owner_[at]) && test(additions_, facts_[at])) return true;
        return false;
    }

    // Offers the entries in scope, oldest first, to `act`; each it acts on
    // leaves.
    void act_on_each(FunctionRef<bool(bool added, const Term& fact)> act, Scope scope) {
        const std::size_t end = facts_.size();
        for (std::size_t at = head_; at < end; ++at)
            if (alive_[at] && scope.takes(owner_[at]) && act(additions_, facts_[at])) take(at);
    }

    // Offers the entries in scope present now, oldest first, each wrapped
    // as Kind(Fact); an entry that unifies with `entry` leaves the log
    // before k hears of it.
    bool fetch(Atom kind, const Term& entry, Cont k, Scope scope) {
        const std::size_t end = facts_.size();
        for (std::size_t at = head_; at < end; ++at) {
            if (!alive_[at] || !scope.takes(owner_[at])) continue;
            const TrailMark mark = trail().mark();
            if (!unify(entry, Term::compound(kind, {facts_[at]}))) continue;
            take(at);
            if (k()) return true;
            trail().undo_to(mark);
        }
        return false;
    }

    // Keeps only the pending entries, in their order, when the slots that
    // have left outnumber them: a model's entries that wait while other
    // models drain theirs would otherwise keep every slot ever used.
    // Renumbers the slots: never while a journal is open or a fetch runs.
    void compact() {
        const std::size_t left = facts_.size() - live_;
        if (left < compact_floor || left < live_) return;
        std::size_t to = 0;
        for (std::size_t at = 0; at < facts_.size(); ++at) {
            if (!alive_[at]) continue;
            if (to != at) {
                facts_[to] = std::move(facts_[at]);
                owner_[to] = owner_[at];
                cache_[to] = cache_[at];
                alive_[to] = 1;
            }
            ++to;
        }
        facts_.resize(to);
        alive_.resize(to);
        owner_.resize(to);
        cache_.resize(to);
        unowned_.clear();
        for (std::size_t at = 0; at < to; ++at)
            if (owner_[at] == no_model) unowned_.push_back(static_cast<uint32_t>(at));
        same_hash_next_.clear();
        chains_.clear();
        open_.clear();
        head_ = indexed_ = 0;
    }

private:
    static constexpr uint32_t no_entry = UINT32_MAX;
    static constexpr std::size_t compact_floor = 4096;

    template <class T>
    static void grow(std::vector<T>& v, std::size_t n) {
        if (v.capacity() - v.size() < n) v.reserve(std::max(v.size() + n, 2 * v.size()));
    }
    struct Chain {
        uint32_t first, last;  // entries of one hash, linked oldest to newest
    };

    void count(std::size_t at, bool up) {
        if (up) ++live_;
        else --live_;
        tally_.change(owner_[at], cache_[at] != 0, up);
    }

    void index_pending() {
        if (indexed_ < facts_.size()) {
            same_hash_next_.reserve(facts_.size());
            chains_.reserve(chains_.size() + (facts_.size() - indexed_));
        }
        for (; indexed_ < facts_.size(); ++indexed_) {
            const auto at = static_cast<uint32_t>(indexed_);
            same_hash_next_.push_back(no_entry);
            if (!alive_[at]) continue;
            if (!is_ground(facts_[at])) {
                open_.push_back(at);
                continue;
            }
            auto [it, fresh] = chains_.try_emplace(term_hash(facts_[at]), Chain{at, at});
            if (!fresh) {
                Chain& chain = it->second;
                if (chain.first == no_entry) chain.first = at;
                else same_hash_next_[chain.last] = at;
                chain.last = at;
            }
        }
    }

    void take(std::size_t at) {
        alive_[at] = 0;
        facts_[at] = Term();
        count(at, false);
        while (head_ < facts_.size() && !alive_[head_]) ++head_;
    }

    void reset() {
        facts_.clear();
        alive_.clear();
        owner_.clear();
        cache_.clear();
        unowned_.clear();
        same_hash_next_.clear();
        chains_.clear();
        open_.clear();
        head_ = indexed_ = live_ = 0;
    }

    Tally& tally_;
    const bool additions_;
    std::vector<Term> facts_;  // in order of logging
    std::vector<uint8_t> alive_;
    std::vector<Owner> owner_;
    std::vector<uint8_t> cache_;
    std::vector<uint32_t> unowned_;  // slots whose entry had no model when last looked at
    std::size_t head_ = 0;  // every entry before it has left
    std::size_t live_ = 0;
    std::size_t indexed_ = 0;  // entries before it are in chains_ or open_
    std::unordered_map<uint64_t, Chain> chains_;  // ground entries by hash
    std::vector<uint32_t> same_hash_next_;
    std::vector<uint32_t> open_;  // entries that hold variables, oldest first
};

class ChangeLog {
public:
    bool empty() const { return adds_.empty() && removes_.empty(); }

    // A change and its entries are made together: make_room, before the
    // store changes, takes all the memory that logging the change's
    // entries asks for (the halves they may cancel on indexed, room for
    // the entries, their counts and an open journal's records of them and
    // of the change), so that logging them once the store has changed
    // asks for none.  A removal's model is found before as well, while
    // its element still lies where it did (removal_owner).
    void make_room(std::size_t removals, std::size_t additions) {
        tally_.make_room();
        if (removals > 0) {
            adds_.index_now();
            removes_.make_room(removals);
        }
        if (additions > 0) {
            removes_.index_now();
            adds_.make_room(additions);
        }
        if (edit_journal_open()) make_journal_room(removals + additions + 1);
    }
    Owner removal_owner(const Term& fact) {
        models_.placement(fact, true);
        return models_.of_fact(fact, true);
    }
    void log_addition(const Term& fact) {
        models_.placement(fact, false);
        log(fact, removes_, adds_, LogSide::additions, std::nullopt);
    }
    void log_removal(const Term& fact, Owner owner) { log(fact, adds_, removes_, LogSide::removals, owner); }

    Side& side(LogSide which) { return which == LogSide::additions ? adds_ : removes_; }

    // Room for `n` additions entered again, and an open journal's records
    // of them (the fact stored and its entry, each).  Entering them looks
    // for no pending removal to cancel through the index, so none is made.
    void make_room_to_relog(std::size_t n) {
        tally_.make_room();
        adds_.make_room(n);
        if (edit_journal_open()) make_journal_room(2 * n);
    }

    // Room for `n` entries that a journal brings back, on either side.
    void make_room_to_revive(std::size_t n) {
        if (n == 0) return;
        tally_.make_room();
        adds_.make_room_to_revive(n);
        removes_.make_room_to_revive(n);
    }

    Tally::Count count(Scope scope) {
        if (!scope.every) place_unowned();
        return tally_.of(scope);
    }

    bool any(FunctionRef<bool(bool added, const Term& fact)> test, Scope scope) {
        if (!scope.every) place_unowned();
        return removes_.any(test, scope) || adds_.any(test, scope);
    }

    bool fetch(const Term& entry, Cont k, Scope scope) {
        if (!scope.every) place_unowned();
        // A fetch of every entry is a drain; one of a given fact (a node
        // withdrawn by its own move) leaves the journal's steps in reach.
        if (entry.deref().is_var()) journal_log_drained();
        bool answered;
        {
            const Walking walking(fetching_);
            const Term& e = entry.deref();
            answered = ((e.is_var() || e.is_compound(remove_a, 1)) && removes_.fetch(remove_a, entry, k, scope)) ||
                       ((e.is_var() || e.is_compound(add_a, 1)) && adds_.fetch(add_a, entry, k, scope));
        }
        // A side drained empty lets go of its slots now: were it left to its
        // next entry, which may come under an open journal, the slots (and
        // their index) would pile up move after move.  A side that other
        // models' entries keep is packed once its empty slots outnumber them.
        if (fetching_ == 0 && !edit_journal_open()) {
            for (Side* s : {&removes_, &adds_}) {
                if (s->empty()) s->clear();
                else s->compact();
            }
        }
        return answered;
    }

    void act_on_each(FunctionRef<bool(bool added, const Term& fact)> act, Scope scope) {
        if (!scope.every) place_unowned();
        const Walking walking(fetching_);
        removes_.act_on_each(act, scope);
        adds_.act_on_each(act, scope);
    }

    void release_index() {
        adds_.release_index();
        removes_.release_index();
    }

    // Empties both sides of the entries in scope without offering them.
    // Under a running fetch or an open edit journal the slots must stay
    // put, so the entries are taken one by one instead.  Only placing the
    // entries of no model asks for memory, before anything leaves.
    void discard(Scope scope) {
        if (!scope.every) place_unowned();
        journal_log_drained();
        if (scope.every && fetching_ == 0 && !edit_journal_open()) {
            adds_.clear();
            removes_.clear();
            tally_.clear();
            return;
        }
        for (Side* s : {&removes_, &adds_}) {
            s->drop(scope);
            if (s->empty() && fetching_ == 0 && !edit_journal_open()) s->clear();
        }
    }

private:
    // A change cancels a pending opposite entry or enters itself with its
    // model; an open edit journal hears which, and keeps the slots stable
    // meanwhile.
    // An addition's model is read off the store as it now stands.
    void log(const Term& fact, Side& opposite, Side& own, LogSide own_side, std::optional<Owner> owner) {
        const bool removed = own_side == LogSide::removals;
        const bool journal = edit_journal_open();
        if (auto cancelled = opposite.cancel(fact)) {
            if (journal) journal_log_cancelled(other(own_side), cancelled->slot, cancelled->fact);
            return;
        }
        const std::size_t slot = own.enter(fact, owner ? *owner : models_.of_fact(fact, removed),
                                           is_derived_mark(!removed, fact), fetching_ == 0 && !journal);
        if (journal) journal_log_entered(own_side, slot);
    }
    static LogSide other(LogSide s) { return s == LogSide::additions ? LogSide::removals : LogSide::additions; }

    // Entries that had no model when they were made look again: the
    // element may have been placed since.
    void place_unowned() {
        const auto find = [&](const Term& fact, bool added) { return models_.of_fact(fact, !added); };
        removes_.place_unowned(find);
        adds_.place_unowned(find);
    }

    // While one lives, a walk over the entries runs: no side is reset or
    // packed under it, so the slots stay where they are.
    struct Walking {
        explicit Walking(int& walks) : n(walks) { ++n; }
        ~Walking() { --n; }
        Walking(const Walking&) = delete;
        Walking& operator=(const Walking&) = delete;
        int& n;
    };

    Tally tally_;
    Side adds_{tally_, true}, removes_{tally_, false};
    EntryModels models_;
    int fetching_ = 0;
};

ChangeLog& change_log() {
    static ChangeLog instance;
    return instance;
}

// The fact as the log keeps it; empty when the addition stores nothing.
std::optional<Term> logged_addition(const Term& f) {
    if (f.is_compound(graphical_info_a, 3) && f.arg(1).is_atom(hide_contents_a)) {
        const Term& value = f.arg(2).deref();
        if (value.is_var()) return Term::compound(graphical_info_a, {copy_term(f.arg(0)), f.arg(1), Term::integer(1)});
        if (!unifiable(value, Term::integer(1))) return std::nullopt;
    }
    return copy_term(f);
}

}  // namespace

void withdraw_log_entry(LogSide side, std::size_t slot) { change_log().side(side).withdraw(slot); }

void revive_log_entry(LogSide side, std::size_t slot, const Term& fact) { change_log().side(side).revive(slot, fact); }

void make_room_to_revive(std::size_t n) {
    ChangeLog& log = change_log();
    log.make_room_to_revive(n);
}

bool assert_model(const Term& fact) {
    const Term& f = fact.deref();
    const std::vector<Term> replaced = f.is_var() ? std::vector<Term>{} : replaced_facts(f);
    ChangeLog& log = change_log();
    const std::optional<Term> entry = logged_addition(f);
    std::vector<Owner> owners;
    owners.reserve(replaced.size());
    for (const Term& old : replaced) owners.push_back(log.removal_owner(old));
    const bool journal = entry && edit_journal_open();
    std::vector<Term> put_back = journal ? replaced : std::vector<Term>{};
    log.make_room(replaced.size(), entry ? 1 : 0);
    if (!my_assert(f)) return false;
    // From here on nothing asks for memory: the fact is stored with its
    // entries, or, had the memory run out above, neither is.
    if (journal) journal_store_addition(*entry, std::move(put_back));
    for (std::size_t i = 0; i < replaced.size(); ++i) log.log_removal(replaced[i], owners[i]);
    if (entry) log.log_addition(*entry);
    return true;
}

void retract_from_current(const Term& fact) {
    ChangeLog& log = change_log();
    const Term entry = copy_term(fact);
    const Owner owner = log.removal_owner(entry);
    log.make_room(1, 0);
    log.log_removal(entry, owner);
}

bool retract_model(const Term& fact, Cont k) {
    ChangeLog& log = change_log();
    const bool journal = edit_journal_open();
    const RemovalContext context = journal ? context_of_removal(fact) : RemovalContext{};
    Term entry;
    Owner owner = no_model;
    JournalRemoval record;
    return retract_routed(
        fact,
        [&] {
            // Each match, before the store lets it go: the removal and its
            // entry are made together.
            entry = copy_term(fact);
            owner = log.removal_owner(entry);
            if (journal) record = journal_removal(fact, context);
            log.make_room(1, 0);
        },
        [&](bool changed) {
            if (changed) {
                if (journal) journal_store_removal(std::move(record));
                log.log_removal(entry, owner);
            }
            return k();
        });
}

bool retract_model(const Term& fact) {
    return retract_model(fact, [] { return true; });
}

void retractall_model(const Term& pattern) {
    retract_model(pattern, [] { return false; });
}

bool anything_done() { return !change_log().empty(); }

bool anything_done(Atom top) { return change_log().count(model_scope(top)).entries > 0; }

bool is_derived_mark(bool added, const Term& fact) {
    const Term& f = fact.deref();
    if ((f.is_compound(node_refinement_a, 3) || f.is_compound(arc_info_a, 3)) && f.arg(1).deref().is_atom(complete_a))
        return true;
    if (f.is_compound(node_attribute_a, 3) && f.arg(1).deref().is_atom(c_new_a)) {
        const Term& number = f.arg(2).deref();
        return !added || (number.is_int() && number.as_int() == 0);
    }
    if (!added || !f.is_compound(graphical_info_a, 3) || !f.arg(1).deref().is_atom(caption_offset_a)) return false;
    // [0, 0], looked at in place: a change being logged asks for no memory.
    const auto zero = [](const Term& t) { return t.deref().is_int() && t.deref().as_int() == 0; };
    const Term& offset = f.arg(2).deref();
    if (!offset.is_cons() || !zero(offset.arg(0))) return false;
    const Term& rest = offset.arg(1).deref();
    return rest.is_cons() && zero(rest.arg(0)) && rest.arg(1).deref().is_nil();
}

std::size_t entries_to_record() { return change_log().count(every_entry).to_record; }

std::size_t entries_to_record(Atom top) { return change_log().count(model_scope(top)).to_record; }

bool some_pending_entry(FunctionRef<bool(bool added, const Term& fact)> test) {
    return change_log().any(test, every_entry);
}

bool some_pending_entry(Atom top, FunctionRef<bool(bool added, const Term& fact)> test) {
    return change_log().any(test, model_scope(top));
}

void act_on_pending_entries(FunctionRef<bool(bool added, const Term& fact)> act) {
    change_log().act_on_each(act, every_entry);
}

void act_on_pending_entries(Atom top, FunctionRef<bool(bool added, const Term& fact)> act) {
    change_log().act_on_each(act, model_scope(top));
}

bool fetch_update(const Term& entry, Cont k) { return change_log().fetch(entry, k, every_entry); }

bool fetch_update(Atom top, const Term& entry, Cont k) { return change_log().fetch(entry, k, model_scope(top)); }

namespace {

std::vector<Term> pending_in(Scope scope) {
    std::vector<Term> removals, additions;
    change_log().any(
        [&](bool added, const Term& fact) {
            (added ? additions : removals).push_back(Term::compound(added ? add_a : remove_a, {copy_term(fact)}));
            return false;
        },
        scope);
    removals.insert(removals.end(), additions.begin(), additions.end());
    return removals;
}

}  // namespace

std::vector<Term> pending_entries(Atom top) { return pending_in(model_scope(top)); }

std::vector<Term> pending_entries() { return pending_in(every_entry); }

void relog_additions(const std::vector<Term>& facts) {
    ChangeLog& log = change_log();
    log.make_room_to_relog(facts.size());
    const bool journal = edit_journal_open();
    for (const Term& fact : facts) {
        if (journal) journal_store_addition(fact, {});
        log.log_addition(fact);
    }
}

void make_room_to_relog(std::size_t n) { change_log().make_room_to_relog(n); }

void release_entry_index() { change_log().release_index(); }

void discard_updates() { change_log().discard(every_entry); }

void discard_updates(Atom top) { change_log().discard(model_scope(top)); }

}  // namespace eng
