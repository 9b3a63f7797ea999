// The engine's one value type.  A Term is an atom, a 64-bit integer, a double,
// a compound term or a logic variable.  Compound terms and variables live in
// reference-counted cells shared by every holder, so a variable bound by one
// piece of code is seen bound by every other holder of it.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <vector>

#include "terms/atom.h"

namespace eng {

enum class Kind : uint8_t { Var, Atom, Int, Float, Compound };

struct Cell;
struct VarCell;
struct CompoundCell;

class Term {
public:
    Term() : tag_(Kind::Atom) { v_.atom = 0; }  // the empty atom ''
    Term(Atom a) : tag_(Kind::Atom) { v_.atom = a.index(); }  // NOLINT: atoms are terms
    Term(const Term& o) : tag_(o.tag_), v_(o.v_) { retain(); }
    Term(Term&& o) noexcept : tag_(o.tag_), v_(o.v_) { o.tag_ = Kind::Atom; o.v_.atom = 0; }
    Term& operator=(const Term& o);
    Term& operator=(Term&& o) noexcept;
    ~Term() { release(); }

    // C++ text, converted into the internal encoding (see Atom).
    static Term atom(const char* source_text) { return Term(Atom(source_text)); }
    // Text already in the internal encoding.
    static Term atom_from_internal(std::string_view text) { return Term(Atom::from_internal(text)); }
    static Term atom_from_internal(const char*) = delete;  // C++ text: use atom()
    static Term integer(int64_t i);
    static Term flt(double d);
    static Term var();  // a fresh unbound variable, younger than every earlier one
    static Term compound(Atom name, std::span<const Term> args);
    static Term compound(Atom name, std::initializer_list<Term> args) {
        return compound(name, std::span<const Term>(args.begin(), args.size()));
    }
    static Term compound(const char* name, std::initializer_list<Term> args) {
        return compound(Atom(name), args);
    }
    static Term cons(Term head, Term tail);
    static Term list(std::span<const Term> items, Term tail = Term(atoms::nil));
    static Term list(std::initializer_list<Term> items) {
        return list(std::span<const Term>(items.begin(), items.size()));
    }

    // The term this one stands for once variable bindings are followed.
    const Term& deref() const;

    // Kind and contents, read through bindings.
    Kind kind() const { return deref().tag_; }
    bool is_var() const { return kind() == Kind::Var; }
    bool is_atom() const { return kind() == Kind::Atom; }
    bool is_atom(Atom a) const;
    bool is_int() const { return kind() == Kind::Int; }
    bool is_float() const { return kind() == Kind::Float; }
    bool is_number() const { return is_int() || is_float(); }
    bool is_atomic() const { return !is_var() && !is_compound(); }
    bool is_compound() const { return kind() == Kind::Compound; }
    bool is_compound(Atom name, unsigned arity) const;
    bool is_cons() const { return is_compound(atoms::dot, 2); }
    bool is_nil() const { return is_atom(atoms::nil); }

    Atom as_atom() const { return Atom::from_index(deref().v_.atom); }
    int64_t as_int() const { return deref().v_.i; }
    double as_float() const { return deref().v_.d; }
    Atom name() const;  // of a compound, or the atom itself
    unsigned arity() const;  // 0 for anything but a compound
    const Term& arg(unsigned i) const;  // 0-based

    // Raw access for the term algorithms; most code never needs these.
    Kind tag() const { return tag_; }
    VarCell* var_cell() const { return reinterpret_cast<VarCell*>(v_.cell); }
    CompoundCell* compound_cell() const { return reinterpret_cast<CompoundCell*>(v_.cell); }
    // True when this term is known to hold no variable: atomic terms, and
    // compound terms built from such parts.  False can still be ground.
    bool known_ground() const;

private:
    friend struct CompoundCell;
    explicit Term(Kind k) : tag_(k) {}
    bool has_cell() const { return tag_ == Kind::Var || tag_ == Kind::Compound; }
    void retain() const;
    void release();

    Kind tag_;
    union {
        uint32_t atom;
        int64_t i;
        double d;
        Cell* cell;
    } v_;
};

struct Cell {
    uint32_t refs = 1;
    Kind kind;
    explicit Cell(Kind k) : kind(k) {}
};

struct VarCell : Cell {
    bool bound = false;
    uint64_t age;  // creation order: older variables sort first
    Term value;    // meaningful only while bound
    explicit VarCell(uint64_t a) : Cell(Kind::Var), age(a) {}
};

// Aligned as a Term, since the arguments follow the cell in memory.
// `ground` comes first so that it fills the base cell's padding and the
// arguments start 16 bytes in.
struct alignas(Term) CompoundCell : Cell {
    bool ground;  // every argument known ground when the cell was made
    Atom name;
    uint32_t arity;
    Term* args() { return reinterpret_cast<Term*>(this + 1); }
    const Term* args() const { return reinterpret_cast<const Term*>(this + 1); }

    // A cell with `arity` arguments, each the empty atom, for code that fills
    // the arguments in place before anyone else sees the cell.
    static CompoundCell* make(Atom name, uint32_t arity);
    static Term wrap(CompoundCell* cell);  // takes over the cell's one reference
    void refresh_ground();  // recompute `ground` after filling arguments
};

// Frees a cell whose count reached zero, without deep recursion.
void destroy_cell(Cell* cell);

inline void Term::retain() const {
    if (has_cell()) ++v_.cell->refs;
}

inline void Term::release() {
    if (has_cell() && --v_.cell->refs == 0) destroy_cell(v_.cell);
}

inline Term& Term::operator=(const Term& o) {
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

inline Term& Term::operator=(Term&& o) noexcept {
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

inline Term Term::integer(int64_t i) {
    Term t(Kind::Int);
    t.v_.i = i;
    return t;
}

inline Term Term::flt(double d) {
    Term t(Kind::Float);
    t.v_.d = d;
    return t;
}

inline const Term& Term::deref() const {
    const Term* t = this;
    while (t->tag_ == Kind::Var) {
        const VarCell* c = t->var_cell();
        if (!c->bound) break;
        t = &c->value;
    }
    return *t;
}

inline bool Term::is_atom(Atom a) const {
    const Term& d = deref();
    return d.tag_ == Kind::Atom && d.v_.atom == a.index();
}

inline bool Term::is_compound(Atom name, unsigned arity) const {
    const Term& d = deref();
    return d.tag_ == Kind::Compound && d.compound_cell()->name == name &&
           d.compound_cell()->arity == arity;
}

inline Atom Term::name() const {
    const Term& d = deref();
    return d.tag_ == Kind::Compound ? d.compound_cell()->name : Atom::from_index(d.v_.atom);
}

inline unsigned Term::arity() const {
    const Term& d = deref();
    return d.tag_ == Kind::Compound ? d.compound_cell()->arity : 0;
}

inline const Term& Term::arg(unsigned i) const { return deref().compound_cell()->args()[i]; }

inline bool Term::known_ground() const {
    const Term& d = deref();
    return d.tag_ == Kind::Compound ? d.compound_cell()->ground : d.tag_ != Kind::Var;
}

// The age the next variable made will have: every variable made from now
// on is at least this old.
uint64_t variable_age_now();

// Elements of a proper list; false when `list` is not one (partial or improper).
bool list_to_vector(const Term& list, std::vector<Term>& out);

// A plain canonical text of a term (no operators, atoms unquoted), for test
// failure messages and diagnostics.
std::string debug_text(const Term& t);

}  // namespace eng
