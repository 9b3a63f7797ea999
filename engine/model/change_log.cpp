#include "change_log.h"

#include <bit>
#include <optional>
#include <unordered_map>
#include <vector>

#include "terms/unify.h"
#include "database.h"
#include "edit_journal.h"

namespace eng {
namespace {

const Atom add_a("add"), remove_a("remove");
const Atom graphical_info_a("graphical_info"), hide_contents_a("hide_contents");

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

// The pending entries of one kind, oldest first.  Ground facts are found
// through a hash of the fact, so cancelling a change does not scan the log.
// The index is brought up to date only when the side is searched: a move
// that only adds never pays for indexing its additions.
class Side {
public:
    bool empty() const { return live_ == 0; }

    // Gives the entry's slot.
    std::size_t enter(const Term& fact, bool may_reset) {
        if (live_ == 0 && may_reset && !facts_.empty()) reset();
        facts_.push_back(fact);
        alive_.push_back(1);
        ++live_;
        return facts_.size() - 1;
    }

    struct Cancelled {
        std::size_t slot;
        Term fact;
    };

    // Takes out the oldest entry whose fact unifies with `fact`.
    std::optional<Cancelled> cancel(const Term& fact) {
        if (live_ == 0) return std::nullopt;
        index_pending();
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

    // Makes a cancelled entry pending again in its old place.  Its slot
    // has kept its links in the hash chains (only reset cuts them, and no
    // reset happens while a journal is open); the chain's head may have
    // moved past it.
    void revive(std::size_t at, const Term& fact) {
        if (at >= facts_.size() || alive_[at]) return;
        facts_[at] = fact;
        alive_[at] = 1;
        ++live_;
        head_ = std::min(head_, at);
        if (at >= indexed_ || !is_ground(fact)) return;
        if (auto it = chains_.find(term_hash(fact)); it != chains_.end()) {
            Chain& chain = it->second;
            if (chain.first == no_entry || chain.first > at) chain.first = static_cast<uint32_t>(at);
        }
    }

    // Lets every entry leave at once.
    void clear() { reset(); }

    // Whether some pending entry passes the test; the log is left as it is.
    bool any(bool added, FunctionRef<bool(bool added, const Term& fact)> test) const {
        for (std::size_t at = head_; at < facts_.size(); ++at)
            if (alive_[at] && test(added, facts_[at])) return true;
        return false;
    }

    // Offers the entries present now, oldest first, each wrapped as
    // Kind(Fact); an entry that unifies with `entry` leaves the log before
    // k hears of it.
    bool fetch(Atom kind, const Term& entry, Cont k) {
        const std::size_t end = facts_.size();
        for (std::size_t at = head_; at < end; ++at) {
            if (!alive_[at]) continue;
            const TrailMark mark = trail().mark();
            if (!unify(entry, Term::compound(kind, {facts_[at]}))) continue;
            take(at);
            if (k()) return true;
            trail().undo_to(mark);
        }
        return false;
    }

private:
    static constexpr uint32_t no_entry = UINT32_MAX;
    struct Chain {
        uint32_t first, last;  // entries of one hash, linked oldest to newest
    };

    void index_pending() {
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
        --live_;
        while (head_ < facts_.size() && !alive_[head_]) ++head_;
    }

    void reset() {
        facts_.clear();
        alive_.clear();
        same_hash_next_.clear();
        chains_.clear();
        open_.clear();
        head_ = indexed_ = live_ = 0;
    }

    std::vector<Term> facts_;  // in order of logging
    std::vector<uint8_t> alive_;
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

    void log_addition(const Term& fact) { log(fact, removes_, adds_, LogSide::additions); }
    void log_removal(const Term& fact) { log(fact, adds_, removes_, LogSide::removals); }

    Side& side(LogSide which) { return which == LogSide::additions ? adds_ : removes_; }

    bool any(FunctionRef<bool(bool added, const Term& fact)> test) const {
        return removes_.any(false, test) || adds_.any(true, test);
    }

    bool fetch(const Term& entry, Cont k) {
        bool answered;
        {
            ++fetching_;  // a side is not reset under a running fetch
            struct Done {
                int& n;
                ~Done() { --n; }
            } done{fetching_};
            const Term& e = entry.deref();
            answered = ((e.is_var() || e.is_compound(remove_a, 1)) && removes_.fetch(remove_a, entry, k)) ||
                       ((e.is_var() || e.is_compound(add_a, 1)) && adds_.fetch(add_a, entry, k));
        }
        // A side drained empty lets go of its slots now: were it left to its
        // next entry, which may come under an open journal, the slots (and
        // their index) would pile up move after move.
        if (fetching_ == 0 && !edit_journal_open()) {
            if (removes_.empty()) removes_.clear();
            if (adds_.empty()) adds_.clear();
        }
        return answered;
    }

    // Empties both sides without offering their entries.  Under a running
    // fetch or an open edit journal the slots must stay put, so the
    // entries are taken one by one instead.
    void discard() {
        if (fetching_ == 0 && !edit_journal_open()) {
            adds_.clear();
            removes_.clear();
            return;
        }
        fetch(Term::var(), [] { return false; });
    }

private:
    // A change cancels a pending opposite entry or enters itself; an open
    // edit journal hears which, and keeps the slots stable meanwhile.
    void log(const Term& fact, Side& opposite, Side& own, LogSide own_side) {
        const bool journal = edit_journal_open();
        if (auto cancelled = opposite.cancel(fact)) {
            if (journal) journal_log_cancelled(other(own_side), cancelled->slot, cancelled->fact);
            return;
        }
        const std::size_t slot = own.enter(fact, fetching_ == 0 && !journal);
        if (journal) journal_log_entered(own_side, slot);
    }
    static LogSide other(LogSide s) { return s == LogSide::additions ? LogSide::removals : LogSide::additions; }

    Side adds_, removes_;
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

bool assert_model(const Term& fact) {
    const Term& f = fact.deref();
    const std::vector<Term> replaced = f.is_var() ? std::vector<Term>{} : replaced_facts(f);
    if (!my_assert(f)) return false;
    ChangeLog& log = change_log();
    const std::optional<Term> entry = logged_addition(f);
    if (entry && edit_journal_open()) journal_store_addition(*entry, replaced);
    for (const Term& old : replaced) log.log_removal(old);
    if (entry) log.log_addition(*entry);
    return true;
}

void retract_from_current(const Term& fact) { change_log().log_removal(copy_term(fact)); }

bool retract_model(const Term& fact, Cont k) {
    const RemovalContext context = edit_journal_open() ? context_of_removal(fact) : RemovalContext{};
    return retract_routed(fact, [&](bool changed) {
        if (changed) {
            if (edit_journal_open()) journal_store_removal(fact, context);
            retract_from_current(fact);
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

bool some_pending_entry(FunctionRef<bool(bool added, const Term& fact)> test) { return change_log().any(test); }

bool fetch_update(const Term& entry, Cont k) { return change_log().fetch(entry, k); }

void discard_updates() { change_log().discard(); }

}  // namespace eng
