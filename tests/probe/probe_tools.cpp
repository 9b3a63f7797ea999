// Probe tools that tests share: findall/3 over goals with several answers,
// and assertion into the fact store.
#include <map>
#include <string>
#include <utility>

#include "probe.h"
#include "terms/error.h"
#include "terms/fact_store.h"
#include "terms/unify.h"

namespace eng::probe {
namespace {

std::map<std::pair<std::string, unsigned>, RelationFn>& relations() {
    static std::map<std::pair<std::string, unsigned>, RelationFn> all;
    return all;
}

const RelationFn* relation_for(const Term& goal) {
    const Term g = goal.deref();
    if (g.is_atom()) {
        auto it = relations().find({g.as_atom().text(), 0});
        return it == relations().end() ? nullptr : &it->second;
    }
    if (!g.is_compound()) return nullptr;
    auto it = relations().find({g.name().text(), static_cast<unsigned>(g.arity())});
    return it == relations().end() ? nullptr : &it->second;
}

// The fact to assert: a callable term, never a variable or a number.
Term fact_of(const Term& t) {
    const Term f = t.deref();
    if (f.is_var()) throw_instantiation_error();
    if (!f.is_atom() && !f.is_compound()) throw_type_error("callable", f);
    return f;
}

void register_probe_tools() {
    register_probe_goal("findall", 3, [](const Term& g) {
        std::vector<Term> answers;
        solve(g.arg(1), [&] {
            answers.push_back(copy_term(g.arg(0)));
            return false;
        });
        return unify(g.arg(2), Term::list(answers));
    });
    register_probe_goal("assert", 1, [](const Term& g) {
        facts().assertz(fact_of(g.arg(0)));
        return true;
    });
    register_probe_goal("assertz", 1, [](const Term& g) {
        facts().assertz(fact_of(g.arg(0)));
        return true;
    });
    register_probe_goal("asserta", 1, [](const Term& g) {
        facts().asserta(fact_of(g.arg(0)));
        return true;
    });
    // With assertz, sets a counter such as genint/2 where a test needs it.
    register_probe_goal("retractall", 1, [](const Term& g) {
        facts().retractall(fact_of(g.arg(0)));
        return true;
    });
}

const ProbeArea area(&register_probe_tools);

}  // namespace

void register_probe_relation(std::string_view name, unsigned arity, RelationFn fn) {
    register_probe_goal(name, arity, [fn](const Term& g) { return fn(g, [] { return true; }); });
    relations()[{std::string(name), arity}] = std::move(fn);
}

bool solve(const Term& goal, Cont k) {
    if (const RelationFn* fn = relation_for(goal)) {
        // Each answer's bindings are undone before the next is sought.
        return (*fn)(goal, [&] {
            const TrailMark m = trail().mark();
            if (k()) return true;
            trail().undo_to(m);
            return false;
        });
    }
    const TrailMark m = trail().mark();
    if (call_goal(goal) && k()) return true;
    trail().undo_to(m);
    return false;
}

}  // namespace eng::probe
