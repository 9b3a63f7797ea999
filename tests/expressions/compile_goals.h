// A small model for the tests of the equation compile entry, and goals over
// the compile relations written as text.  Goals name the model's nodes as
// $label; outcomes are shown as path_goals.h shows them (variables A, B ...
// in order of appearance), with the nodes named $label again.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "editing/inherited_settings.h"
#include "expressions/collapse_params.h"
#include "expressions/expression_walk.h"
#include "expressions/final_assignment.h"
#include "expressions/number_literals.h"
#include "expressions/path_insertion.h"
#include "helpers/scripted_front_end.h"
#include "model/model_query_test_support.h"
#include "model/link_vocabulary.h"
#include "model/node_vocabulary.h"
#include "path_goals.h"

namespace eng::testing {

inline const std::map<std::pair<std::string, unsigned>, GoalCall>& compile_relations() {
    static const std::map<std::pair<std::string, unsigned>, GoalCall> table{
        {{"final_assignment", 13}, once([](const Term& g) {
             return final_assignment(g.arg(0), g.arg(1), g.arg(2), g.arg(3), g.arg(4), g.arg(5), g.arg(6), g.arg(7),
                                     g.arg(8), g.arg(9), g.arg(10), g.arg(11), g.arg(12));
         })},
        {{"intermediate_in_place", 7}, once([](const Term& g) {
             return intermediate_in_place(g.arg(0), g.arg(1), g.arg(2), g.arg(3), g.arg(4), g.arg(5), g.arg(6));
         })},
        {{"assigned_in_vm_subloop", 3},
         once([](const Term& g) { return assigned_in_vm_subloop(g.arg(0), g.arg(1), g.arg(2)); })},
        {{"insert_paths", 4}, once([](const Term& g) { return insert_paths(g.arg(0), g.arg(1), g.arg(2), g.arg(3)); })},
        {{"collapse_params", 4},
         once([](const Term& g) { return collapse_params(g.arg(0), g.arg(1), g.arg(2), g.arg(3)); })},
        {{"make_intermediates", 12}, once([](const Term& g) {
             return make_intermediates(WalkCall{g.arg(0), g.arg(1), g.arg(2), g.arg(3), g.arg(4), g.arg(5), g.arg(6),
                                                g.arg(7), g.arg(8), g.arg(9), g.arg(10), g.arg(11)});
         })},
        {{"decode_number", 5},
         once([](const Term& g) { return decode_number(g.arg(0), g.arg(1), g.arg(2), g.arg(3), g.arg(4)); })},
        {{"add_zeros", 6},
         once([](const Term& g) { return add_zeros(g.arg(0), g.arg(1), g.arg(2), g.arg(3), g.arg(4), g.arg(5)); })},
        {{"add_zeros_all", 6}, once([](const Term& g) {
             return add_zeros_all(g.arg(0), g.arg(1), g.arg(2), g.arg(3), g.arg(4), g.arg(5));
         })},
        {{"remove_physical_units_if_disabled", 3},
         once([](const Term& g) { return remove_physical_units_if_disabled(g.arg(0), g.arg(1), g.arg(2)); })},
        {{"use_units_in", 2}, once([](const Term& g) { return use_units_in(g.arg(0), g.arg(1)); })},
    };
    return table;
}

// The model: the top-level model top (equations with units, the enumeration
// colour) holding the variable y and the submodel G, a rect_grid(10, 20),
// which holds the variable g; the top-level model plain (no units setting)
// holding the variable p.  The units m and s are base units.  Nothing here
// may talk to the front end unless a test scripts it.
class CompileTest : public ModelQueryTest {
protected:
    void SetUp() override {
        set_up_initial_state();
        ModelQueryTest::SetUp();
        const Term top = named("top", "submodel", A("root"));
        refine(top, "eqn_units", A("Yes"));
        refine(top, "enum_types", L({F("-", {A("colour"), L({A("red"), A("green"), A("blue")})})}));
        named("y", "variable", top);
        const Term grid = named("G", "submodel", top);
        refine(grid, "multiplication_spec", L({F("=", {A("interpretation"), F("rect_grid", {I(10), I(20)})})}));
        named("g", "variable", grid);
        named("p", "variable", named("plain", "submodel", A("root")));
        for (const char* fact : {"baseline(m, m)", "baseline(s, s)"}) facts().assertz(term(fact));
    }
    void TearDown() override {
        for (const char* relation : {"baseline", "unit_definition", "longhand"}) facts().clear(Atom(relation), 2);
        facts().retractall(term("error_free(_)"));
        ModelQueryTest::TearDown();
    }

    Term named(const std::string& label, const char* cls, const Term& container) {
        const Term n = node(label, cls, container);
        name_node(n, A(label));
        ids_[label] = n.as_atom().text();
        return n;
    }
    // A relation link between two submodels, exclusive when asked.
    Term relation(const std::string& label, const Term& from, const Term& to, bool exclusive) {
        const Term r = arc(label, from, to, "relation");
        name_arc(r, A(label));
        if (exclusive) {
            EXPECT_TRUE(has_new_attribute(r, of("exclusive", I(1))));
        }
        ids_[label] = r.as_atom().text();
        return r;
    }
    static void refine(const Term& node, const char* key, const Term& value) {
        EXPECT_TRUE(has_new_class_refinement(node, of(key, value))) << key;
    }
    Term id(const std::string& label) const { return A(ids_.at(label)); }

    // The goal, its $labels replaced by node identifiers, and its outcome.
    std::string outcome(const std::string& goal) const {
        const Term g = term(with_ids(goal));
        const auto it = compile_relations().find({g.name().text(), g.arity()});
        if (it == compile_relations().end()) return "no such relation";
        const std::string before = shown(g);
        std::string out;
        try {
            if (it->second(g, [] { return true; })) out = shown(g);
        } catch (const EngineError& e) {
            out = "raises " + shown(e.term());
        }
        if (out.empty()) out = shown(g) == before ? "fails" : "fails, leaving " + shown(g);
        return with_labels(out);
    }

    // Text with its $labels replaced by node identifiers, longer labels
    // first so that $plain is not read as $p; and back.
    std::string with_ids(std::string text) const {
        for (auto it = ids_.rbegin(); it != ids_.rend(); ++it) replace_all(text, "$" + it->first, it->second);
        return text;
    }
    std::string with_labels(std::string text) const {
        for (const auto& [label, node] : ids_) replace_all(text, node, "$" + label);
        return text;
    }

    void expect_outcomes(std::initializer_list<GoalCase> cases) const {
        for (const GoalCase& c : cases) EXPECT_EQ(outcome(c.goal), c.outcome) << c.goal;
    }

private:
    static void replace_all(std::string& text, const std::string& from, const std::string& to) {
        for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
            text.replace(at, from.size(), to);
    }

    struct ShorterFirst {
        bool operator()(const std::string& a, const std::string& b) const {
            return a.size() != b.size() ? a.size() < b.size() : a < b;
        }
    };
    std::map<std::string, std::string, ShorterFirst> ids_;  // label to node identifier
};

}  // namespace eng::testing
