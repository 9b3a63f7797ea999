#include "expressions/storage_names.h"

#include <string>
#include <unordered_map>
#include <vector>

#include "support/identifier_generation.h"
#include "support/text_utils.h"
#include "terms/trail.h"
#include "terms/unify.h"

namespace eng {

namespace {

const void* identity(const Term& t) {
    if (t.tag() == Kind::Var) return t.var_cell();
    if (t.tag() == Kind::Compound) return t.compound_cell();
    return nullptr;
}

// The names of one list as far as they have been read: links_[i] is what
// stood in front of the i-th name (the list itself for the first), cells_[i]
// the list cell holding it.
class TakenNames {
public:
    // Brings the record up to the list's open end; false when the list
    // holds something other than a name or has no open end.
    bool read(const Term& list) {
        if (identity(list) == nullptr || identity(list) != identity(root_)) reset(list);
        while (!cells_.empty()) {
            const Term& link = links_.back().deref();
            if (link.is_compound() && link.compound_cell() == cells_.back().compound_cell()) break;
            const auto found = taken_.find(cells_.back().arg(0).as_atom().index());
            if (--found->second == 0) taken_.erase(found);
            cells_.pop_back();
            links_.pop_back();
        }
        Term at = cells_.empty() ? root_ : cells_.back().arg(1);
        for (;;) {
            const Term& cell = at.deref();
            if (cell.is_var()) {
                tail_ = at;
                return true;
            }
            if (!cell.is_cons() || !cell.arg(0).is_atom()) {
                reset(Term());
                return false;
            }
            links_.push_back(at);
            cells_.push_back(cell);
            ++taken_[cell.arg(0).as_atom().index()];
            at = cell.arg(1);
        }
    }
    bool taken(Atom name) const { return taken_.count(name.index()) != 0; }
    const Term& tail() const { return tail_; }

private:
    void reset(const Term& list) {
        root_ = list;
        links_.clear();
        cells_.clear();
        taken_.clear();
    }
    Term root_;
    Term tail_;
    std::vector<Term> links_;
    std::vector<Term> cells_;
    std::unordered_map<uint32_t, int> taken_;  // how often each name stands in the list
};

}  // namespace

bool storage_name(const Term& stem, const Term& name_gen, const Term& name) {
    static TakenNames names;
    if (!names.read(name_gen)) return generate_name(Term::atom("c"), stem, name, name_gen);
    const std::string base = alphanumeric_only(stem, Term::atom("c")).text();
    Atom candidate = Atom::from_internal(base);
    for (int k = 0; names.taken(candidate); ++k) candidate = Atom::from_internal(base + "_" + std::to_string(k));
    TrailScope undo;
    if (!unify(names.tail(), Term::cons(Term(candidate), Term::var())) || !unify(name, Term(candidate))) return false;
    undo.keep();
    return true;
}

}  // namespace eng
