#include "terms/term.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

#include "terms/address_sanitizer.h"

namespace eng {

// The arguments of a compound follow its 16-byte header; a variable takes
// two slots.
static_assert(sizeof(CompoundCell) == 16 && sizeof(VarCell) == 32);

namespace {

uint64_t next_var_age = 0;

// Cells are made and freed by the million on every hot path.  Small ones,
// in size classes of a Term's size, are carved from large slabs and
// recycled through a free list per class threaded through the freed cells
// themselves; the slabs stay with the process, as a running engine needs
// them again at the next read.  Under AddressSanitizer a free cell is
// poisoned, so that a use after free is still caught.
constexpr std::size_t pooled_slots = 8;
constexpr std::size_t slot_bytes = sizeof(Term);
constexpr std::size_t slab_bytes = std::size_t{256} << 10;

struct FreeCell {
    FreeCell* next;
};

struct SizeClass {
    FreeCell* free = nullptr;
    char* next = nullptr;  // the unused rest of the newest slab
    char* end = nullptr;
};

// Each slab begins with a link to the slab made before it, so that every
// slab stays reachable from the pool.
struct CellPool {
    std::array<SizeClass, pooled_slots + 1> classes;
    void* newest_slab = nullptr;
};

// Constant-initialized and trivially destroyed: cells may be made while
// other files are still being initialized and freed by static destructors.
constinit CellPool pool;

std::size_t size_class(std::size_t bytes) { return (bytes + slot_bytes - 1) / slot_bytes; }

void* take_from_slab(SizeClass& c, std::size_t cell_bytes) {
    if (static_cast<std::size_t>(c.end - c.next) < cell_bytes) {
        auto* slab = static_cast<char*>(::operator new(slab_bytes));
        new (slab) void*(pool.newest_slab);
        pool.newest_slab = slab;
        c.next = slab + slot_bytes;
        c.end = c.next + (slab_bytes - slot_bytes) / cell_bytes * cell_bytes;
        ASAN_POISON_MEMORY_REGION(c.next, c.end - c.next);
    }
    void* mem = c.next;
    c.next += cell_bytes;
    return mem;
}

void* allocate_cell(std::size_t bytes) {
    const std::size_t k = size_class(bytes);
    if (k > pooled_slots) return ::operator new(k * slot_bytes);
    SizeClass& c = pool.classes[k];
    void* mem;
    if (FreeCell* f = c.free) {
        ASAN_UNPOISON_MEMORY_REGION(f, k * slot_bytes);
        c.free = f->next;
        mem = f;
    } else {
        mem = take_from_slab(c, k * slot_bytes);
        ASAN_UNPOISON_MEMORY_REGION(mem, k * slot_bytes);
    }
    return mem;
}

void release_cell(void* mem, std::size_t bytes) {
    const std::size_t k = size_class(bytes);
    if (k > pooled_slots) {
        ::operator delete(mem);
        return;
    }
    SizeClass& c = pool.classes[k];
    c.free = new (mem) FreeCell{c.free};
    ASAN_POISON_MEMORY_REGION(mem, k * slot_bytes);
}

// Cells whose count reached zero and that still have to let go of their
// parts.  Working through them instead of recursing keeps the freeing of a
// long list or a deep term off the machine stack; keeping them on a stack
// threaded through themselves asks for no memory, since freeing runs where
// memory has run out (as a half-read term is let go of) and in
// destructors.  A doomed cell's first eight bytes (its count, zero, its
// kind and its flag) hold the cell below it on the stack, the lowest bit
// telling whether the cell itself is a variable: what freeing it reads, a
// variable's value or a compound's arity and arguments, lies beyond.
//
// Each cell goes back before its parts, and of its parts the last
// argument's first: the reverse of the order in which a term is built,
// parts first and from the left.  The free lists, last in first out, then
// hand a term built next the cells of the one freed in the order it asks
// for them, so a term built and freed again and again keeps its cells side
// by side in memory.
class DoomedCells {
public:
    bool empty() const { return top_ == 0; }
    void push(Cell* cell) {
        const uintptr_t word = top_ | (cell->kind == Kind::Var ? 1 : 0);
        std::memcpy(static_cast<void*>(cell), &word, sizeof word);
        top_ = reinterpret_cast<uintptr_t>(cell);
    }
    // The cell pushed last, and whether it is a variable.
    std::pair<Cell*, bool> pop() {
        Cell* cell = reinterpret_cast<Cell*>(top_);
        uintptr_t word;
        std::memcpy(&word, static_cast<const void*>(cell), sizeof word);
        top_ = word & ~uintptr_t{1};
        // The next to pop is on its way while this one is freed.
        __builtin_prefetch(reinterpret_cast<const void*>(top_));
        return {cell, (word & 1) != 0};
    }

private:
    uintptr_t top_ = 0;
};
static_assert(sizeof(Cell) == sizeof(uintptr_t) && alignof(Cell) >= 2);

// The parts of a freed cell are let go of without running ~Term on them:
// the cell's memory goes back as a whole.
void drop_part(const Term& part, DoomedCells& doomed) {
    if (part.tag() == Kind::Var || part.tag() == Kind::Compound) {
        Cell* inner = part.tag() == Kind::Var ? static_cast<Cell*>(part.var_cell())
                                              : static_cast<Cell*>(part.compound_cell());
        if (--inner->refs == 0) doomed.push(inner);
    }
}

void free_one(Cell* cell, bool variable, DoomedCells& doomed) {
    if (variable) {
        auto* v = static_cast<VarCell*>(cell);
        drop_part(v->value, doomed);
        release_cell(v, sizeof(VarCell));
        return;
    }
    auto* c = static_cast<CompoundCell*>(cell);
    const Term* args = c->args();
    const uint32_t arity = c->arity;
    for (uint32_t i = 0; i < arity; ++i) drop_part(args[i], doomed);
    release_cell(c, sizeof(CompoundCell) + arity * sizeof(Term));
}

}  // namespace

void destroy_cell(Cell* cell) {
    DoomedCells doomed;
    free_one(cell, cell->kind == Kind::Var, doomed);
    while (!doomed.empty()) {
        const auto [next, variable] = doomed.pop();
        free_one(next, variable, doomed);
    }
}

uint64_t variable_age_now() { return next_var_age; }

Term Term::var() {
    // The cell is taken before the term is made: without memory for it,
    // no term is left to be destroyed naming a cell it never had.
    void* mem = allocate_cell(sizeof(VarCell));
    Term t(Kind::Var);
    t.v_.cell = new (mem) VarCell(next_var_age++);
    return t;
}

CompoundCell* CompoundCell::make(Atom name, uint32_t arity) {
    void* mem = allocate_cell(sizeof(CompoundCell) + arity * sizeof(Term));
    auto* c = new (mem) CompoundCell{Cell(Kind::Compound), true, name, arity};
    for (uint32_t i = 0; i < arity; ++i) new (&c->args()[i]) Term();
    return c;
}

Term CompoundCell::wrap(CompoundCell* cell) {
    Term t(Kind::Compound);
    t.v_.cell = cell;
    return t;
}

namespace {

// A part as stored: known ground unless it is, or holds, a variable.
bool part_ground(const Term& a) {
    return a.tag() != Kind::Var && (a.tag() != Kind::Compound || a.compound_cell()->ground);
}

}  // namespace

void CompoundCell::refresh_ground() {
    ground = true;
    // Looks at the arguments as stored, not through bindings: a bound
    // variable inside can be unbound again by undo.
    for (uint32_t i = 0; i < arity && ground; ++i) ground = part_ground(args()[i]);
}

Term Term::compound(Atom name, std::span<const Term> args) {
    if (args.empty()) return Term(name);
    const auto arity = static_cast<uint32_t>(args.size());
    void* mem = allocate_cell(sizeof(CompoundCell) + arity * sizeof(Term));
    auto* c = new (mem) CompoundCell{Cell(Kind::Compound), true, name, arity};
    bool ground = true;
    for (uint32_t i = 0; i < arity; ++i) {
        new (&c->args()[i]) Term(args[i]);
        ground = ground && part_ground(args[i]);
    }
    c->ground = ground;
    return CompoundCell::wrap(c);
}

Term Term::cons(Term head, Term tail) {
    void* mem = allocate_cell(sizeof(CompoundCell) + 2 * sizeof(Term));
    auto* c = new (mem) CompoundCell{Cell(Kind::Compound), part_ground(head) && part_ground(tail), atoms::dot, 2};
    new (&c->args()[0]) Term(std::move(head));
    new (&c->args()[1]) Term(std::move(tail));
    return CompoundCell::wrap(c);
}

Term Term::list(std::span<const Term> items, Term tail) {
    Term result = std::move(tail);
    for (std::size_t i = items.size(); i-- > 0;) result = cons(items[i], std::move(result));
    return result;
}

bool list_to_vector(const Term& list, std::vector<Term>& out) {
    const Term* t = &list.deref();
    while (t->is_cons()) {
        out.push_back(t->arg(0));
        t = &t->arg(1).deref();
    }
    return t->is_nil();
}

namespace {

void append_debug(const Term& term, std::string& out) {
    const Term& t = term.deref();
    switch (t.tag()) {
    case Kind::Var:
        out += "_G" + std::to_string(t.var_cell()->age);
        return;
    case Kind::Atom:
        out += t.as_atom().text();
        return;
    case Kind::Int:
        out += std::to_string(t.as_int());
        return;
    case Kind::Float: {
        char buf[40];
        std::snprintf(buf, sizeof buf, "%.17g", t.as_float());
        out += buf;
        return;
    }
    case Kind::Compound:
        out += t.name().text();
        out += '(';
        for (unsigned i = 0; i < t.arity(); ++i) {
            if (i) out += ',';
            append_debug(t.arg(i), out);
        }
        out += ')';
        return;
    }
}

}  // namespace

std::string debug_text(const Term& t) {
    std::string out;
    append_debug(t, out);
    return out;
}

}  // namespace eng
