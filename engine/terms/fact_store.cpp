#include "terms/fact_store.h"

#include <bit>

#include "terms/error.h"
#include "terms/unify.h"

namespace eng {
namespace {

// A stored fact, shared by the relation's list, its index bucket and any
// enumeration that has it in its snapshot.  One thread: a plain count.
struct Record {
    Term fact;
    bool alive = true;
    uint32_t refs = 0;
};

class RecordPtr {
public:
    RecordPtr() = default;
    explicit RecordPtr(Record* r) : r_(r) { ++r_->refs; }
    RecordPtr(const RecordPtr& o) : r_(o.r_) {
        if (r_) ++r_->refs;
    }
    RecordPtr(RecordPtr&& o) noexcept : r_(o.r_) { o.r_ = nullptr; }
    RecordPtr& operator=(RecordPtr o) noexcept {
        std::swap(r_, o.r_);
        return *this;
    }
    ~RecordPtr() {
        if (r_ && --r_->refs == 0) delete r_;
    }
    Record* operator->() const { return r_; }
    explicit operator bool() const { return r_ != nullptr; }

private:
    Record* r_ = nullptr;
};

// Facts in order: `front` holds those asserted at the front, newest last, so
// the order is `front` reversed, then `back`.  Removal marks a record dead;
// the lists are compacted once the dead outnumber the living.
struct OrderedList {
    std::vector<RecordPtr> front, back;
    std::size_t dead = 0;

    std::size_t live() const { return front.size() + back.size() - dead; }

    template <class F>
    bool each(F&& f) const {  // f(record) -> true to stop
        for (auto it = front.rbegin(); it != front.rend(); ++it)
            if ((*it)->alive && f(*it)) return true;
        for (const RecordPtr& r : back)
            if (r->alive && f(r)) return true;
        return false;
    }

    void snapshot(std::vector<RecordPtr>& out) const {
        out.reserve(live());
        each([&](const RecordPtr& r) {
            out.push_back(r);
            return false;
        });
    }

    void note_removal() {
        if (++dead * 2 > front.size() + back.size() + 16) {
            std::erase_if(front, [](const RecordPtr& r) { return !r->alive; });
            std::erase_if(back, [](const RecordPtr& r) { return !r->alive; });
            dead = 0;
        }
    }
};

struct IndexKey {
    uint64_t shape;  // kind, and arity for compound terms
    uint64_t value;  // atom or functor name, integer, or float bits
    bool operator==(const IndexKey&) const = default;
};

struct IndexKeyHash {
    std::size_t operator()(const IndexKey& k) const noexcept {
        return std::hash<uint64_t>()(k.value * 0x9E3779B97F4A7C15ULL ^ k.shape);
    }
};

// The index key of a term's first argument; false when that argument is an
// unbound variable (or the term has no arguments).
bool first_arg_key(const Term& t, IndexKey& key) {
    if (t.arity() == 0) return false;
    const Term& a = t.arg(0).deref();
    switch (a.tag()) {
    case Kind::Var: return false;
    case Kind::Atom: key = {1, a.as_atom().index()}; return true;
    case Kind::Int: key = {2, static_cast<uint64_t>(a.as_int())}; return true;
    case Kind::Float: key = {3, std::bit_cast<uint64_t>(a.as_float())}; return true;
    case Kind::Compound: key = {(uint64_t{a.arity()} << 8) | 4, a.name().index()}; return true;
    }
    return false;
}

uint64_t relation_key(const Term& t) { return (uint64_t{t.name().index()} << 32) | t.arity(); }

// The stored form of a fact: independent of the caller's variables.
Term stored(const Term& fact) { return copy_term(fact); }

// The fact as an answer: fresh variables for each use.
Term answer_form(const Term& fact) { return fact.known_ground() ? fact : copy_term(fact); }

}  // namespace

struct FactStore::Relation {
    OrderedList all;
    std::unordered_map<IndexKey, OrderedList, IndexKeyHash> by_first;
    std::size_t unkeyed = 0;  // live facts whose first argument is a variable

    void add(const Term& fact, bool at_front) {
        RecordPtr rec(new Record{stored(fact)});
        IndexKey key;
        const bool keyed = first_arg_key(rec->fact, key);
        if (!keyed) ++unkeyed;
        if (at_front) {
            all.front.push_back(rec);
            if (keyed) by_first[key].front.push_back(rec);
        } else {
            all.back.push_back(rec);
            if (keyed) by_first[key].back.push_back(rec);
        }
    }

    // The list whose facts can match pattern: the index bucket when the
    // pattern's first argument is bound and every fact has a keyed one.
    const OrderedList* candidates(const Term& pattern) const {
        IndexKey key;
        if (unkeyed == 0 && first_arg_key(pattern, key)) {
            auto it = by_first.find(key);
            return it == by_first.end() ? nullptr : &it->second;
        }
        return &all;
    }

    void remove(const RecordPtr& rec) {
        rec->alive = false;
        IndexKey key;
        if (first_arg_key(rec->fact, key)) {
            auto it = by_first.find(key);
            it->second.note_removal();
            if (it->second.live() == 0) by_first.erase(it);
        } else {
            --unkeyed;
        }
        all.note_removal();
    }
};

FactStore::FactStore() = default;
FactStore::~FactStore() = default;

FactStore& facts() {
    // Never destroyed, like the atoms and the trail its facts refer to.
    static FactStore& instance = *new FactStore;
    return instance;
}

FactStore::Relation* FactStore::find(const Term& t) const {
    auto it = relations_.find(relation_key(t));
    return it == relations_.end() ? nullptr : it->second.get();
}

FactStore::Relation& FactStore::relation_for(const Term& fact) {
    auto& slot = relations_[relation_key(fact)];
    if (!slot) slot = std::make_unique<Relation>();
    return *slot;
}

namespace {
void check_callable(const Term& fact) {
    if (fact.is_var()) throw_instantiation_error();
    if (fact.is_number()) throw_type_error("callable", fact);
}
}  // namespace

void FactStore::assertz(const Term& fact) {
    check_callable(fact);
    relation_for(fact).add(fact, false);
}

void FactStore::asserta(const Term& fact) {
    check_callable(fact);
    relation_for(fact).add(fact, true);
}

bool FactStore::retract(const Term& pattern) {
    Relation* rel = find(pattern);
    if (!rel) return false;
    const OrderedList* list = rel->candidates(pattern);
    if (!list) return false;
    RecordPtr hit;
    list->each([&](const RecordPtr& r) {
        if (!unify(pattern, answer_form(r->fact))) return false;
        hit = r;
        return true;
    });
    if (!hit) return false;
    rel->remove(hit);
    return true;
}

std::size_t FactStore::retractall(const Term& pattern) {
    Relation* rel = find(pattern);
    if (!rel) return 0;
    const OrderedList* list = rel->candidates(pattern);
    if (!list) return 0;
    std::vector<RecordPtr> doomed;
    list->each([&](const RecordPtr& r) {
        TrailScope scope;
        if (unify(pattern, answer_form(r->fact))) doomed.push_back(r);
        return false;
    });
    for (const RecordPtr& r : doomed) rel->remove(r);
    return doomed.size();
}

bool FactStore::enumerate(const Term& pattern, Cont k) {
    Relation* rel = find(pattern);
    if (!rel) return false;
    const OrderedList* list = rel->candidates(pattern);
    if (!list) return false;
    std::vector<RecordPtr> answers;
    list->snapshot(answers);
    for (const RecordPtr& r : answers)
        if (offer([&] { return unify(pattern, answer_form(r->fact)); }, k)) return true;
    return false;
}

bool FactStore::first(const Term& pattern) {
    return enumerate(pattern, [] { return true; });
}

std::size_t FactStore::count(Atom name, unsigned arity) const {
    auto it = relations_.find((uint64_t{name.index()} << 32) | arity);
    return it == relations_.end() ? 0 : it->second->all.live();
}

void FactStore::clear(Atom name, unsigned arity) { relations_.erase((uint64_t{name.index()} << 32) | arity); }

void FactStore::clear_all() { relations_.clear(); }

}  // namespace eng
