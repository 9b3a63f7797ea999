#include "expressions/name_positions.h"

#include <unordered_map>

#include "terms/order.h"
#include "terms/trail.h"

namespace eng {
namespace {

// What is known of one list: the positions of the atoms in its first
// `count` cells, the last of those cells and the last variable link
// walked into the known part.  Links are bound in list order (a tail exists
// only once the cell before it is linked), so an undo that cut the known
// part has unbound its last link too; while that link still holds the same
// cell, every earlier cell is in place.
struct KnownPrefix {
    Term anchor;                               // the list's first term, kept alive
    std::unordered_map<uint32_t, int64_t> at;  // atom index to first position
    int64_t count = 0;
    Term last_cell;  // the last cell of the known part ('' before any)
    Term last_link;  // the last variable bound on the way to it ('' for none)
    Term linked;     // the cell that variable held
    bool usable = true;
};

// Never destroyed: it holds terms, which must not outlive the cells' store
// at exit.
KnownPrefix& known = *new KnownPrefix;

const void* identity(const Term& t) {
    if (t.tag() == Kind::Var) return t.var_cell();
    if (t.tag() == Kind::Compound) return t.compound_cell();
    return nullptr;
}

bool still_linked() {
    if (known.last_link.tag() != Kind::Var) return true;
    const VarCell* v = known.last_link.var_cell();
    return v->bound && v->value.deref().tag() == Kind::Compound &&
           v->value.deref().compound_cell() == known.linked.compound_cell();
}

// The term after a cell's head, its variable links noted.
const Term& follow(const Term& raw) {
    const Term* t = &raw;
    bool linked = false;
    while (t->tag() == Kind::Var && t->var_cell()->bound) {
        known.last_link = *t;
        linked = true;
        t = &t->var_cell()->value;
    }
    if (linked) known.linked = *t;
    return *t;
}

void start(const Term& names) {
    known.anchor = names;
    known.at.clear();
    known.count = 0;
    known.last_cell = Term();
    known.last_link = Term();
    known.linked = Term();
    known.usable = true;
}

// The walk with no memory, for lists whose elements are not all atoms.
std::optional<int64_t> plain_position(const Term& names, const Term& name) {
    int64_t position = 1;
    const Term* t = &names.deref();
    for (; t->is_cons(); t = &t->arg(1).deref(), ++position)
        if (identical(t->arg(0), name)) return position;
    if (!t->is_var()) return std::nullopt;
    bind(*t, Term::cons(name, Term::var()));
    return position;
}

}  // namespace

std::optional<int64_t> name_position(const Term& names, const Term& name) {
    if (!name.is_atom() || identity(names) == nullptr) return plain_position(names, name);
    if (identity(known.anchor) != identity(names) || !still_linked()) start(names);
    if (!known.usable) return plain_position(names, name);
    const uint32_t wanted = name.as_atom().index();
    if (const auto it = known.at.find(wanted); it != known.at.end()) return it->second;
    const Term* t = known.count == 0 ? &follow(names) : &follow(known.last_cell.arg(1));
    for (; t->is_cons(); t = &follow(t->arg(1))) {
        const Term& element = t->arg(0).deref();
        if (!element.is_atom()) {
            known.usable = false;
            return plain_position(names, name);
        }
        ++known.count;
        known.last_cell = *t;
        known.at.emplace(element.as_atom().index(), known.count);
        if (element.as_atom().index() == wanted) return known.count;
    }
    if (!t->is_var()) return std::nullopt;
    const Term tail = *t;
    bind(tail, Term::cons(name, Term::var()));
    return name_position(names, name);
}

}  // namespace eng
