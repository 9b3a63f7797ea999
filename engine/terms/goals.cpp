/*
 * Runs goal terms through a table keyed by name and arity. The control forms are settled before
 * the lookup, so a function registered as true/0, ><//2 or ','/2 is not reached from call_goal.
 */
#include "terms/goals.h"

#include <unordered_map>

#include "terms/error.h"
#include "terms/trail.h"

namespace eng {
namespace {

struct GoalKey {
    Atom name;
    unsigned arity;
    bool operator==(const GoalKey&) const = default;
};

struct GoalKeyHash {
    std::size_t operator()(const GoalKey& k) const noexcept { return (std::size_t{k.name.index()} << 8) ^ k.arity; }
};

std::unordered_map<GoalKey, GoalFn, GoalKeyHash>& registry() {
    // Built on first use, so it exists however early a subsystem registers.
    static std::unordered_map<GoalKey, GoalFn, GoalKeyHash> table;
    return table;
}

const Atom module_call("><");

}  // namespace

// Registering the same name and arity again replaces the earlier function.
void register_goal(std::string_view name, unsigned arity, GoalFn fn) {
    registry()[GoalKey{Atom::from_internal(name), arity}] = std::move(fn);
}

bool call_goal(const Term& goal) {
    const Term& g = goal.deref();
    if (g.is_var()) throw_instantiation_error();
    if (g.is_number()) throw_type_error("callable", g);
    if (g.is_atom(atoms::true_)) return true;
    if (g.is_compound(module_call, 2)) return call_goal(g.arg(1));
    // The second goal runs only once the first has succeeded; if it fails, the first is not asked
    // for another answer.
    if (g.is_compound(atoms::comma, 2)) return call_goal(g.arg(0)) && call_goal(g.arg(1));
    auto it = registry().find(GoalKey{g.name(), g.arity()});
    if (it == registry().end()) {
        const Term indicator = Term::compound("/", {Term(g.name()), Term::integer(g.arity())});
        throw EngineError(error_term(Term::compound("existence_error", {Term::atom("procedure"), indicator}), indicator));
    }
    return it->second(g);
}

}  // namespace eng
