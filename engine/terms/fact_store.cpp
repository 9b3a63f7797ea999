#include "terms/fact_store.h"

#include <algorithm>
#include <bit>

#include "terms/address_sanitizer.h"
#include "terms/error.h"
#include "terms/unify.h"

namespace eng {

// A stored fact, shared by the relation's list, its index bucket, any
// enumeration that has it in its snapshot and any hold on it.  One thread:
// a plain count.
struct FactRecord {
    Term fact;
    bool alive = true;
    uint32_t refs = 0;

    // Facts come and go by the hundred thousand as models are built and
    // undone: records are recycled through a free list of their own.
    static void* operator new(std::size_t size);
    static void operator delete(void* mem);
};

namespace {

using Record = FactRecord;

union FreeRecord {
    FreeRecord* next;
    alignas(Record) unsigned char bytes[sizeof(Record)];
};

// Trivially destroyed: records may be freed by static destructors at exit.
constinit FreeRecord* free_records = nullptr;

}  // namespace

// Under AddressSanitizer every record is a heap block of its own, so that
// the sanitizer sees each free and each use after it.
void* FactRecord::operator new(std::size_t size) {
    if (under_asan || size != sizeof(Record) || !free_records) return ::operator new(sizeof(FreeRecord));
    FreeRecord* r = free_records;
    free_records = r->next;
    return r;
}

void FactRecord::operator delete(void* mem) {
    if (under_asan) {
        ::operator delete(mem);
        return;
    }
    auto* r = static_cast<FreeRecord*>(mem);
    r->next = free_records;
    free_records = r;
}

namespace {

void let_go(Record* r) noexcept {
    if (r && --r->refs == 0) delete r;
}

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
    ~RecordPtr() { let_go(r_); }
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

    // Drops the dead records of a list with none alive; the lists keep
    // their room for the facts to come.
    void empty_out() {
        front.clear();
        back.clear();
        dead = 0;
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

uint64_t hash_of(const IndexKey& k) {
    uint64_t h = (k.value ^ (k.shape << 59) ^ (k.shape >> 5)) * 0x9E3779B97F4A7C15ULL;
    return h ^ (h >> 31);
}

// The slot where a key's probe begins.  Keys whose values differ only in
// their last three bits start in the same run of eight slots, so that the
// elements of a model, whose atoms are numbered as they are made, are found
// near one another when they are visited in the order they were made; the
// runs themselves are spread by the hash.
uint64_t home_of(const IndexKey& k) {
    return (hash_of({k.shape, k.value >> 3}) << 3) | (k.value & 7);
}

// The lists of facts by first argument.  The lists live in one vector in the
// order their keys first came, so that facts made together are found
// together; an open-addressing table with linear probing maps a key to its
// list.  Its slots are eight bytes, a list's place and a check of the key's
// hash, so the table of a relation with a hundred thousand keys stays small
// enough for the processor's cache, and a probe reads the list itself only
// when the check matches.  A key keeps its list when the list empties, ready
// for the next fact with that key (undo and redo bring the same facts back
// and forth); when the table is full and at least half of its keys have
// emptied lists, it is made again without them instead of growing.  A list
// found is used before the next addition, which may move the lists.
class FirstArgIndex {
public:
    OrderedList* find(const IndexKey& key) {
        if (slots_.empty()) return nullptr;
        const uint64_t h = hash_of(key);
        for (std::size_t at = home_of(key) & mask();; at = (at + 1) & mask()) {
            const Slot s = slots_[at];
            if (s.entry == 0) return nullptr;
            if (s.check == check_of(h) && entries_[s.entry - 1].key == key) return &entries_[s.entry - 1].list;
        }
    }
    const OrderedList* find(const IndexKey& key) const { return const_cast<FirstArgIndex*>(this)->find(key); }

    OrderedList& operator[](const IndexKey& key) {
        if ((entries_.size() + 1) * 4 > slots_.size() * 3) {
            if (emptied_ * 2 >= entries_.size() && emptied_ > 0)
                compact();
            else
                rehash(std::max<std::size_t>(16, slots_.size() * 2));
        }
        const uint64_t h = hash_of(key);
        for (std::size_t at = home_of(key) & mask();; at = (at + 1) & mask()) {
            Slot& s = slots_[at];
            if (s.entry == 0) {
                entries_.push_back({key, {}});
                s = {check_of(h), static_cast<uint32_t>(entries_.size())};
                return entries_.back().list;
            }
            if (s.check != check_of(h)) continue;
            Entry& e = entries_[s.entry - 1];
            if (e.key == key) {
                if (e.list.front.empty() && e.list.back.empty()) --emptied_;
                return e.list;
            }
        }
    }

    // Called when the list of a key has been emptied.
    void note_emptied() { ++emptied_; }

private:
    struct Slot {
        uint32_t check = 0;
        uint32_t entry = 0;  // one past the list's place in entries_; 0 for a free slot
    };
    struct Entry {
        IndexKey key;
        OrderedList list;
    };

    static uint32_t check_of(uint64_t hash) { return static_cast<uint32_t>(hash >> 32); }
    std::size_t mask() const { return slots_.size() - 1; }

    // An entry whose list is empty is an emptied one: a key's first fact is
    // added as soon as its entry is made.
    void compact() {
        std::erase_if(entries_, [](const Entry& e) { return e.list.front.empty() && e.list.back.empty(); });
        emptied_ = 0;
        std::size_t size = 16;
        while ((entries_.size() + 1) * 4 > size * 3) size *= 2;
        rehash(size);
    }

    void rehash(std::size_t size) {
        slots_.assign(size, Slot{});
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            const uint64_t h = hash_of(entries_[i].key);
            std::size_t at = home_of(entries_[i].key) & mask();
            while (slots_[at].entry != 0) at = (at + 1) & mask();
            slots_[at] = {check_of(h), static_cast<uint32_t>(i + 1)};
        }
    }

    std::vector<Slot> slots_;
    std::vector<Entry> entries_;  // in order of their keys' first facts
    std::size_t emptied_ = 0;     // of those, the keys whose list was emptied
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

// Never destroyed, like the fact store.
std::vector<RecordPtr>& snapshot_stack() {
    static std::vector<RecordPtr>& stack = *new std::vector<RecordPtr>;
    return stack;
}

uint64_t relation_key(const Term& t) { return (uint64_t{t.name().index()} << 32) | t.arity(); }

// The stored form of a fact: independent of the caller's variables.
Term stored(const Term& fact) { return copy_term(fact); }

// The fact as an answer: fresh variables for each use.
Term answer_form(const Term& fact) { return fact.known_ground() ? fact : copy_term(fact); }

}  // namespace

struct FactStore::Relation {
    OrderedList all;
    FirstArgIndex by_first;
    std::size_t unkeyed = 0;  // live facts whose first argument is a variable

    // A fact that goes with its relation is gone for those who hold it.
    ~Relation() {
        for (const RecordPtr& r : all.front) r->alive = false;
        for (const RecordPtr& r : all.back) r->alive = false;
    }

    // The fact goes into the list and its index bucket together, or, should
    // the memory run out, into neither: every allocation comes first.
    RecordPtr add(const Term& fact, bool at_front) {
        RecordPtr rec(new Record{stored(fact)});
        IndexKey key;
        const bool keyed = first_arg_key(rec->fact, key);
        std::vector<RecordPtr>& in_all = at_front ? all.front : all.back;
        std::vector<RecordPtr>* in_bucket = nullptr;
        if (keyed) {
            OrderedList& bucket = by_first[key];
            in_bucket = at_front ? &bucket.front : &bucket.back;
            make_room(*in_bucket);
        }
        make_room(in_all);
        if (!keyed) ++unkeyed;
        in_all.push_back(rec);
        if (in_bucket) in_bucket->push_back(rec);
        return rec;
    }

    static void make_room(std::vector<RecordPtr>& list) {
        if (list.size() == list.capacity()) list.reserve(std::max<std::size_t>(4, 2 * list.size()));
    }

    // The list whose facts can match pattern: the index bucket when the
    // pattern's first argument is bound and every fact has a keyed one.
    const OrderedList* candidates(const Term& pattern) const {
        IndexKey key;
        if (unkeyed == 0 && first_arg_key(pattern, key)) return by_first.find(key);
        return &all;
    }

    // Asks for no memory.
    void remove(const RecordPtr& rec) noexcept {
        rec->alive = false;
        IndexKey key;
        if (first_arg_key(rec->fact, key)) {
            OrderedList& list = *by_first.find(key);
            list.note_removal();
            if (list.live() == 0) {
                list.empty_out();
                by_first.note_emptied();
            }
        } else {
            --unkeyed;
        }
        all.note_removal();
    }
};

HeldFact::HeldFact(FactRecord* record, uint64_t relation) : record_(record), relation_(relation) {
    ++record_->refs;
}

HeldFact::~HeldFact() { let_go(record_); }

HeldFact& HeldFact::operator=(HeldFact&& other) noexcept {
    std::swap(record_, other.record_);
    std::swap(relation_, other.relation_);
    return *this;
}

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

// A relation short of memory as it is made leaves no empty place behind.
FactStore::Relation& FactStore::relation_for(const Term& fact) {
    if (Relation* rel = find(fact)) return *rel;
    auto made = std::make_unique<Relation>();
    auto& slot = relations_[relation_key(fact)];
    slot = std::move(made);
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

HeldFact FactStore::add_held(const Term& fact, bool at_front) {
    check_callable(fact);
    const Term& f = fact.deref();
    RecordPtr rec = relation_for(f).add(f, at_front);
    return HeldFact(rec.operator->(), relation_key(f));
}

HeldFact FactStore::assertz_held(const Term& fact) { return add_held(fact, false); }
HeldFact FactStore::asserta_held(const Term& fact) { return add_held(fact, true); }

void FactStore::retract_held(HeldFact& held) noexcept {
    Record* r = held.record_;
    if (!r) return;
    if (r->alive) {
        auto it = relations_.find(held.relation_);
        if (it != relations_.end()) it->second->remove(RecordPtr(r));
    }
    held.record_ = nullptr;
    let_go(r);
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
    // The snapshot goes on a stack shared by every enumeration: one that
    // runs inside k stacks its own above this one and takes it off again.
    std::vector<RecordPtr>& stack = snapshot_stack();
    const std::size_t base = stack.size();
    struct Release {
        std::vector<RecordPtr>& stack;
        std::size_t base;
        ~Release() { stack.resize(base); }
    } release{stack, base};
    list->each([&](const RecordPtr& r) {
        stack.push_back(r);
        return false;
    });
    const std::size_t end = stack.size();
    for (std::size_t i = base; i < end; ++i) {
        const Record* r = stack[i].operator->();  // the stack keeps it alive
        if (offer([&] { return unify(pattern, answer_form(r->fact)); }, k)) return true;
    }
    return false;
}

bool FactStore::first(const Term& pattern) {
    return enumerate(pattern, [] { return true; });
}

std::size_t FactStore::count(Atom name, unsigned arity) const {
    auto it = relations_.find((uint64_t{name.index()} << 32) | arity);
    return it == relations_.end() ? 0 : it->second->all.live();
}

void FactStore::clear(Atom name, unsigned arity) noexcept { relations_.erase((uint64_t{name.index()} << 32) | arity); }

void FactStore::clear_all() noexcept { relations_.clear(); }

}  // namespace eng
