// The probe: the engine plus goals that reach internal relations by their
// own names, for end-to-end tests.  When any goal from the front end
// succeeds (a probe goal, an engine goal or a conjunction), the probe sends
// the command probe_bindings with, for each named variable of the goal (in
// order of first appearance), its name and its value written quoted; then
// the goal is answered as usual.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "terms/goals.h"
#include "terms/trail.h"

namespace eng::probe {

void register_probe_goal(std::string_view name, unsigned arity, GoalFn fn);

// A goal that always succeeds after its effect.
template <class Effect>
GoalFn effect(Effect&& fn) {
    return [fn](const Term& g) {
        fn(g);
        return true;
    };
}

// A relation with several answers: calls k once per answer, in order, with
// that answer's bindings in force, and stops when k is satisfied.
using RelationFn = std::function<bool(const Term& goal, Cont k)>;

// Registers a relation with several answers: as a goal it gives its first
// answer; findall/3 collects all of them.
void register_probe_relation(std::string_view name, unsigned arity, RelationFn fn);

// Every answer of goal, in order: a registered relation with several
// answers gives each of its answers, any other goal its one answer.  k is
// called per answer and stops the enumeration when satisfied.
bool solve(const Term& goal, Cont k);

// Each file of probe goals declares one of these at namespace scope:
//   static const ProbeArea area(&register_my_probe_goals);
// The probe calls every registrar before the engine starts.
struct ProbeArea {
    explicit ProbeArea(void (*registrar)());
};
std::vector<void (*)()>& registrars();

// Texts as a list of code lists, the form relations hand replies back in.
Term code_lists(const std::vector<std::string>& texts);

// Arguments as C++ values.  An unbound argument raises an instantiation
// error, one of another kind a type error.
std::string text_arg(const Term& t);  // a code list ([] is the empty text) or an atom
int64_t int_arg(const Term& t);
Atom atom_arg(const Term& t);

// Outputs unified with a goal's argument: a text as its code list, an
// optional that is empty fails.
bool unify_codes(const Term& out, std::string_view text);
bool unify_found(const Term& out, const std::optional<Term>& found);

}  // namespace eng::probe
