#include "finite_form.h"

#include <optional>
#include <unordered_map>
#include <vector>

namespace eng::probe {

namespace {

// Compound terms built of ground parts cannot lead back to themselves, so
// the walks below never enter them; for ordinary, mostly ground terms they
// cost next to nothing.
const CompoundCell* open_compound(const Term& t) {
    const Term& d = t.deref();
    return d.is_compound() && !d.compound_cell()->ground ? d.compound_cell() : nullptr;
}

enum class Visit { entered, left };

bool is_cyclic(const Term& t) {
    const CompoundCell* root = open_compound(t);
    if (!root) return false;
    std::unordered_map<const CompoundCell*, Visit> seen{{root, Visit::entered}};
    std::vector<std::pair<const CompoundCell*, uint32_t>> path{{root, 0}};
    while (!path.empty()) {
        auto& [cell, next] = path.back();
        if (next == cell->arity) {
            seen[cell] = Visit::left;
            path.pop_back();
            continue;
        }
        const CompoundCell* child = open_compound(cell->args()[next++]);
        if (!child) continue;
        auto [it, fresh] = seen.emplace(child, Visit::entered);
        if (fresh) path.emplace_back(child, 0);
        else if (it->second == Visit::entered) return true;
    }
    return false;
}

// The copy: each compound on the current path that is met again becomes
// '<cycle>'; a compound already copied is shared, so the copy takes time
// linear in the number of cells.
Term finite_copy(const Term& t) {
    struct Frame {
        const CompoundCell* cell;
        std::vector<Term> args;
    };
    const Term cycle = Term::atom("<cycle>");
    std::unordered_map<const CompoundCell*, Term> copied;
    std::unordered_map<const CompoundCell*, bool> on_path;
    std::vector<Frame> path;
    auto enter = [&](const Term& sub) -> std::optional<Term> {
        const CompoundCell* c = open_compound(sub);
        if (!c) return sub.deref();
        if (on_path[c]) return cycle;
        if (auto it = copied.find(c); it != copied.end()) return it->second;
        on_path[c] = true;
        path.push_back({c, {}});
        return std::nullopt;
    };
    if (auto done = enter(t)) return *done;
    for (;;) {
        Frame& f = path.back();
        if (f.args.size() < f.cell->arity) {
            if (auto done = enter(f.cell->args()[f.args.size()])) f.args.push_back(*done);
            continue;
        }
        const Term made = Term::compound(f.cell->name, f.args);
        copied.emplace(f.cell, made);
        on_path[f.cell] = false;
        path.pop_back();
        if (path.empty()) return made;
        path.back().args.push_back(made);
    }
}

}  // namespace

Term finite_form(const Term& t) { return is_cyclic(t) ? finite_copy(t) : t; }

}  // namespace eng::probe
