// Small models built through the vocabulary for the instance tree and the
// component dispatch, with results shown by label: identifiers as their
// labels and unbound variables as A, B ... in order of appearance, so a
// shared field shows as the same letter.
#pragma once

#include <string>
#include <vector>

#include "compiler/editing_hooks.h"
#include "diagram/enum_definitions.h"
#include "helpers/scripted_front_end.h"
#include "model/hosts_and_ghosts.h"
#include "model/link_vocabulary.h"
#include "model/model_query_test_support.h"
#include "terms/unify.h"

namespace eng::testing {

class InstanceTreeTest : public ModelQueryTest {
protected:
    void SetUp() override {
        ModelQueryTest::SetUp();
        // The input links that the settings read reach these services
        // through editing's hooks, as after start-up.
        provide_compiler_services();
        provide_enum_definitions();
        top = named("Top", "submodel", A("root"));
    }

    Term named(const std::string& label, const char* cls, const Term& container) {
        const Term n = node(label, cls, container);
        name_node(n, A(label));
        return n;
    }
    static void refine(const Term& node, const char* key, const Term& value) {
        EXPECT_TRUE(has_new_class_refinement(node, of(key, value))) << key;
    }
    static Term setting(const char* key, const Term& value) { return F("=", {A(key), value}); }
    // A component with an implicit function node joined to it by an
    // influence; the function node is known as label_fn.
    Term with_function(const std::string& label, const char* cls, const Term& container) {
        const Term c = named(label, cls, container);
        const Term fn = node(label + "_fn", "function", container);
        arc(label + "_link", fn, c, "influence");
        return c;
    }
    Term fn_of(const Term& host) {
        const Term fn = V();
        EXPECT_TRUE(implicit_function(host, fn));
        return fn.deref();
    }

    // The term by label, its variables lettered.
    std::string lettered(const Term& t) {
        TrailScope undo;
        std::vector<Term> vars;
        term_variables(t, vars);
        for (std::size_t i = 0; i < vars.size(); ++i) {
            std::string name(1, char('A' + i % 26));
            if (i >= 26) name += std::to_string(i / 26);
            bind(vars[i], A(name));
        }
        return label(t);
    }

    Term top;
};

}  // namespace eng::testing
