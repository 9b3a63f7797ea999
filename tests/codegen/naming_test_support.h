// Fixture for the naming, class body and metadata tests: models built in
// the store through the vocabulary, instance trees written as terms whose
// named variables stand for the nodes, and the used-names list a program
// file starts with.
#pragma once

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "codegen/program_identifiers.h"
#include "codegen/target_language.h"
#include "helpers/parsed_terms.h"
#include "model/model_query_test_support.h"
#include "text/code_lists.h"

namespace eng::testing {

class NamingTest : public ModelQueryTest {
protected:
    void SetUp() override {
        set_up_initial_state();
        ModelQueryTest::SetUp();
        used = initial_used_names({});
    }

    Term named(const char* caption, const char* cls, const Term& container) {
        const Term n = node(caption, cls, container);
        name_node(n, A(caption));
        return n;
    }
    static void refine(const Term& node, const char* key, const char* value) {
        ASSERT_TRUE(has_new_class_refinement(node, of(key, term(value))));
    }

    // A term read from text, each named variable that `nodes` names bound
    // to its node; the other variables are in `vars`.
    Term tree(const char* text, std::initializer_list<std::pair<const char*, Term>> nodes) {
        Parsed p = parse(text);
        for (const auto& [name, node] : nodes) {
            auto it = p.vars.find(name);
            if (it != p.vars.end()) {
                EXPECT_TRUE(unify(it->second, node));
            }
        }
        vars = p.vars;
        return p.term;
    }
    std::string var(const char* name) const { return plain_text(vars.at(name)); }

    // The names appended to the used-names list after the 99 it starts with.
    std::string added() const {
        std::string out;
        int place = 0;
        for (const Term* rest = &used.deref(); rest->is_cons(); rest = &rest->arg(1).deref())
            if (++place > 99) out += (out.empty() ? "" : " ") + plain_text(rest->arg(0));
        return out;
    }

    Term used;
    std::map<std::string, Term, std::less<>> vars;
};

}  // namespace eng::testing
