// A small model for the trial compilation tests, built through the
// vocabulary: the top-level model T (equations with units) holds the
// variables a and c (units kg), x (units array(kg, 3)) and m (units m),
// each with its implicit function node, all four feeding the function node
// of the variable v.  kg and m are base units.  The inputs of v are those
// get_input_info/2 lists: a, c, [x] and m.
#pragma once

#include <string>

#include "editing/input_link_fixture.h"
#include "editing/parameter_names.h"
#include "helpers/parsed_terms.h"
#include "terms/fact_store.h"
#include "terms/lists.h"
#include "terms/unify.h"

namespace eng::testing {

class TrialModelTest : public InputLinkTest {
public:
    void SetUp() override {
        InputLinkTest::SetUp();
        refine(top, "eqn_units", A("Yes"));
        for (const char* fact : {"baseline(kg, kg)", "baseline(m, m)"}) facts().assertz(term(fact));
        v = with_function("v", "variable", top);
        for (const auto& [label, units] : {std::pair{"a", "kg"}, {"c", "kg"}, {"x", "array(kg, 3)"}, {"m", "m"}})
            input(label, units);
    }
    void TearDown() override {
        facts().clear(Atom("baseline"), 2);
        facts().retractall(F("input_links_were", {V()}));
        InputLinkTest::TearDown();
    }

    // A variable with units feeding v's function node.
    Term input(const std::string& label, const std::string& units) {
        const Term source = with_function(label, "variable", top);
        refine(fn_of(source), "units", term(units));
        arc(label + ">v", source, fn_of(v), "influence");
        return source;
    }

    Term inputs_of(const Term& holder) {
        const Term links = V();
        EXPECT_TRUE(get_input_info(holder, links));
        return links;
    }

    // A term's quoted text, its unbound variables written A, B, ... and
    // the model's identifiers by their labels.
    std::string shown(const Term& t) {
        TrailScope undo;
        std::vector<Term> vars;
        term_variables(t, vars);
        for (std::size_t i = 0; i < vars.size(); ++i)
            bind(vars[i], Term::compound(atoms::var_, {Term::integer(static_cast<int64_t>(i))}));
        std::string out = term_text(t, WriteOptions{.quoted = true, .numbervars = true});
        return out;
    }

    Term v;
};

}  // namespace eng::testing
