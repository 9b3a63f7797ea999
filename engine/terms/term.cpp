#include "terms/term.h"

#include <array>
#include <cstdlib>
#include <new>

namespace eng {
namespace {

uint64_t next_var_age = 0;

// Cells are made and freed by the million on every hot path; small ones are
// recycled through free lists, one per size in steps of a Term's size.
constexpr std::size_t pooled_slots = 8;
constexpr std::size_t slot_bytes = sizeof(Term);
// Never destroyed: cells may be freed by static destructors at exit.
std::array<std::vector<void*>, pooled_slots + 1>& free_cells = *new std::array<std::vector<void*>, pooled_slots + 1>;

std::size_t size_class(std::size_t bytes) { return (bytes + slot_bytes - 1) / slot_bytes; }

void* allocate_cell(std::size_t bytes) {
    const std::size_t k = size_class(bytes);
    if (k <= pooled_slots && !free_cells[k].empty()) {
        void* mem = free_cells[k].back();
        free_cells[k].pop_back();
        return mem;
    }
    return ::operator new(k * slot_bytes);
}

void release_cell(void* mem, std::size_t bytes) {
    const std::size_t k = size_class(bytes);
    if (k <= pooled_slots)
        free_cells[k].push_back(mem);
    else
        ::operator delete(mem);
}

// Cells whose count reached zero and that still have to release their parts.
// Working through this list instead of recursing keeps the freeing of a long
// list or a deep term off the machine stack.
std::vector<Cell*> doomed;
bool freeing = false;

void free_one(Cell* cell) {
    auto drop = [](Term& part) {
        if (part.tag() == Kind::Var || part.tag() == Kind::Compound) {
            Cell* inner = part.tag() == Kind::Var ? static_cast<Cell*>(part.var_cell())
                                                  : static_cast<Cell*>(part.compound_cell());
            new (&part) Term();  // forget the reference without running ~Term
            if (--inner->refs == 0) doomed.push_back(inner);
        }
    };
    if (cell->kind == Kind::Var) {
        auto* v = static_cast<VarCell*>(cell);
        drop(v->value);
        v->~VarCell();
        release_cell(v, sizeof(VarCell));
        return;
    }
    auto* c = static_cast<CompoundCell*>(cell);
    Term* args = c->args();
    for (uint32_t i = 0; i < c->arity; ++i) {
        drop(args[i]);
        args[i].~Term();
    }
    const std::size_t bytes = sizeof(CompoundCell) + c->arity * sizeof(Term);
    c->~CompoundCell();
    release_cell(c, bytes);
}

}  // namespace

void destroy_cell(Cell* cell) {
    doomed.push_back(cell);
    if (freeing) return;
    freeing = true;
    while (!doomed.empty()) {
        Cell* next = doomed.back();
        doomed.pop_back();
        free_one(next);
    }
    freeing = false;
}

Term& Term::operator=(const Term& o) {
    if (this != &o) {
        // `o` may live inside the cell this term lets go of: read it first.
        o.retain();
        const Kind tag = o.tag_;
        const auto value = o.v_;
        release();
        tag_ = tag;
        v_ = value;
    }
    return *this;
}

Term& Term::operator=(Term&& o) noexcept {
    if (this != &o) {
        const Kind tag = o.tag_;
        const auto value = o.v_;
        o.tag_ = Kind::Atom;
        o.v_.atom = 0;
        release();
        tag_ = tag;
        v_ = value;
    }
    return *this;
}

Term Term::integer(int64_t i) {
    Term t(Kind::Int);
    t.v_.i = i;
    return t;
}

Term Term::flt(double d) {
    Term t(Kind::Float);
    t.v_.d = d;
    return t;
}

uint64_t variable_age_now() { return next_var_age; }

Term Term::var() {
    Term t(Kind::Var);
    t.v_.cell = new (allocate_cell(sizeof(VarCell))) VarCell(next_var_age++);
    return t;
}

CompoundCell* CompoundCell::make(Atom name, uint32_t arity) {
    void* mem = allocate_cell(sizeof(CompoundCell) + arity * sizeof(Term));
    auto* c = new (mem) CompoundCell{Cell(Kind::Compound), name, arity, true};
    for (uint32_t i = 0; i < arity; ++i) new (&c->args()[i]) Term();
    return c;
}

Term CompoundCell::wrap(CompoundCell* cell) {
    Term t(Kind::Compound);
    t.v_.cell = cell;
    return t;
}

void CompoundCell::refresh_ground() {
    ground = true;
    // Looks at the arguments as stored, not through bindings: a bound
    // variable inside can be unbound again by undo.
    for (uint32_t i = 0; i < arity && ground; ++i) {
        const Term& a = args()[i];
        ground = a.tag() != Kind::Var && (a.tag() != Kind::Compound || a.compound_cell()->ground);
    }
}

Term Term::compound(Atom name, std::span<const Term> args) {
    if (args.empty()) return Term(name);
    CompoundCell* c = CompoundCell::make(name, static_cast<uint32_t>(args.size()));
    for (std::size_t i = 0; i < args.size(); ++i) c->args()[i] = args[i];
    c->refresh_ground();
    return CompoundCell::wrap(c);
}

Term Term::cons(Term head, Term tail) {
    CompoundCell* c = CompoundCell::make(atoms::dot, 2);
    c->args()[0] = std::move(head);
    c->args()[1] = std::move(tail);
    c->refresh_ground();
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
