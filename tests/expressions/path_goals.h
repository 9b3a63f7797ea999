// Goals over context paths written as text, called in process, and their
// outcome shown as the goal with its bindings in force: unbound variables
// are written A, B ... in order of appearance, so shared variables show as
// the same letter.  A failure shows as "fails", and as "fails, leaving ..."
// when it left a binding behind; an exception as "raises" and its term.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "expressions/context_algebra.h"
#include "expressions/context_paths.h"
#include "expressions/operand_types.h"
#include "expressions/path_helpers.h"
#include "expressions/path_sections.h"
#include "helpers/parsed_terms.h"
#include "terms/order.h"
#include "terms/unify.h"

namespace eng::testing {

// The quoted text of an acyclic term with its unbound variables written as
// A, B, ...; nothing stays bound.
inline std::string shown(const Term& t) {
    TrailScope undo;
    std::vector<Term> vars;
    term_variables(t, vars);
    for (std::size_t i = 0; i < vars.size(); ++i)
        bind(vars[i], Term::compound(atoms::var_, {Term::integer(static_cast<int64_t>(i))}));
    return term_text(t, WriteOptions{.quoted = true, .numbervars = true});
}

using GoalCall = std::function<bool(const Term& goal, Cont k)>;

inline GoalCall once(std::function<bool(const Term&)> f) {
    return [f](const Term& g, Cont k) { return offer([&] { return f(g); }, k); };
}

// The relations of the expression folder by name and arity.
inline const std::map<std::pair<std::string, unsigned>, GoalCall>& path_relations() {
    static const std::map<std::pair<std::string, unsigned>, GoalCall> table{
        {{"loops", 1}, once([](const Term& g) { return loops(g.arg(0)); })},
        {{"pointer_from", 2}, once([](const Term& g) { return pointer_from(g.arg(0), g.arg(1)); })},
        {{"pointer_to", 2}, once([](const Term& g) { return pointer_to(g.arg(0), g.arg(1)); })},
        {{"make_inds_for", 4}, once([](const Term& g) { return make_inds_for(g.arg(0), g.arg(1), g.arg(2), g.arg(3)); })},
        {{"get_dims_from_loops", 3}, once([](const Term& g) { return get_dims_from_loops(g.arg(0), g.arg(1), g.arg(2)); })},
        {{"get_model", 2}, once([](const Term& g) { return get_model(g.arg(0), g.arg(1)); })},
        {{"get_model_and_loops", 4},
         once([](const Term& g) { return get_model_and_loops(g.arg(0), g.arg(1), g.arg(2), g.arg(3)); })},
        {{"has_extras", 3}, [](const Term& g, Cont k) { return has_extras(g.arg(0), g.arg(1), g.arg(2), k); }},
        {{"wait_for_submodels", 2}, once([](const Term& g) { return wait_for_submodels(g.arg(0), g.arg(1)); })},
        {{"add_extra_dependencies", 4},
         once([](const Term& g) { return add_extra_dependencies(g.arg(0), g.arg(1), g.arg(2), g.arg(3)); })},
        {{"same_context", 2}, once([](const Term& g) { return same_context(g.arg(0), g.arg(1)); })},
        {{"merge_contexts", 3}, once([](const Term& g) { return merge_contexts(g.arg(0), g.arg(1), g.arg(2)); })},
        {{"combine_paths", 3}, once([](const Term& g) { return combine_paths(g.arg(0), g.arg(1), g.arg(2)); })},
        {{"longest_path", 2}, once([](const Term& g) { return longest_path(g.arg(0), g.arg(1)); })},
        {{"combine_contexts", 4},
         once([](const Term& g) { return combine_contexts(g.arg(0), g.arg(1), g.arg(2), g.arg(3)); })},
        {{"break_at_last_loop", 4},
         [](const Term& g, Cont k) { return break_at_last_loop(g.arg(0), g.arg(1), g.arg(2), g.arg(3), k); }},
        {{"special_combine_paths", 4},
         once([](const Term& g) { return special_combine_paths(g.arg(0), g.arg(1), g.arg(2), g.arg(3)); })},
        {{"add_condition_to_context", 3},
         once([](const Term& g) { return add_condition_to_context(g.arg(0), g.arg(1), g.arg(2)); })},
        {{"raise_units", 3}, once([](const Term& g) { return raise_units(g.arg(0), g.arg(1), g.arg(2)); })},
        {{"apply_scale_factor", 3}, once([](const Term& g) { return apply_scale_factor(g.arg(0), g.arg(1), g.arg(2)); })},
        {{"inherently_bound", 1}, once([](const Term& g) { return inherently_bound(g.arg(0)); })},
        {{"members_of_type", 2}, once([](const Term& g) { return members_of_type(g.arg(0), g.arg(1)); })},
        {{"type_ind", 2}, once([](const Term& g) { return type_ind(g.arg(0), g.arg(1)); })},
        {{"make_choose_form", 4},
         once([](const Term& g) { return make_choose_form(g.arg(0), g.arg(1), g.arg(2), g.arg(3)); })},
        {{"fn_or_op", 4}, [](const Term& g, Cont k) { return fn_or_op(g.arg(0), g.arg(1), g.arg(2), g.arg(3), k); }},
        {{"swap_vars", 4}, once([](const Term& g) { return swap_vars(g.arg(0), g.arg(1), g.arg(2), g.arg(3)); })},
        {{"swap_back", 4}, once([](const Term& g) { return swap_back(g.arg(0), g.arg(1), g.arg(2), g.arg(3)); })},
        {{"trim_one_multi_instance", 2},
         once([](const Term& g) { return trim_one_multi_instance(g.arg(0), g.arg(1)); })},
        {{"indices_for", 3}, once([](const Term& g) { return indices_for(g.arg(0), g.arg(1), g.arg(2)); })},
        {{"index_types", 2}, once([](const Term& g) { return index_types(g.arg(0), g.arg(1)); })},
    };
    return table;
}

// Every answer of a goal: the goal shown with that answer's bindings; ["fails"]
// when it has none (with what it left bound, if anything).
inline std::vector<std::string> answers_of(const Term& goal) {
    const Term g = goal.deref();
    const auto it = path_relations().find({g.name().text(), g.arity()});
    if (it == path_relations().end()) return {"no such relation"};
    const std::string before = shown(g);
    std::vector<std::string> out;
    try {
        it->second(g, [&] {
            out.push_back(shown(g));
            return false;
        });
    } catch (const EngineError& e) {
        out.push_back("raises " + shown(e.term()));
    }
    if (out.empty()) out.push_back(shown(g) == before ? "fails" : "fails, leaving " + shown(g));
    return out;
}

inline std::vector<std::string> answers_of(std::string_view goal) { return answers_of(term(goal)); }

// The first answer of a goal, its bindings kept in the term.
inline std::string first_answer(const Term& goal) {
    const Term g = goal.deref();
    const auto it = path_relations().find({g.name().text(), g.arity()});
    if (it == path_relations().end()) return "no such relation";
    const std::string before = shown(g);
    try {
        if (it->second(g, [] { return true; })) return shown(g);
    } catch (const EngineError& e) {
        return "raises " + shown(e.term());
    }
    return shown(g) == before ? "fails" : "fails, leaving " + shown(g);
}

inline std::string solved(std::string_view goal) { return first_answer(term(goal)); }

// A goal and what it should show.
struct GoalCase {
    const char* goal;
    const char* outcome;
};

inline void expect_outcomes(std::initializer_list<GoalCase> cases) {
    for (const GoalCase& c : cases) EXPECT_EQ(solved(c.goal), c.outcome) << c.goal;
}

}  // namespace eng::testing
