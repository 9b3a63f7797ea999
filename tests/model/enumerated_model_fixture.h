// A small model built through the model vocabulary, for tests that read
// enumerations and dimensions: a top-level model Top with the enumerations
// colour (red, green, blue) and shape (square), a submodel S inside it with
// grade (low, high), a variable x in S and a variable y directly in Top.
// The unit facts are emptied around each test; a test class fills them in
// load_units().
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "model/model_query_test_support.h"
#include "terms/fact_store.h"

namespace eng::testing {

class EnumeratedModelTest : public ModelQueryTest {
public:
    void SetUp() override {
        ModelQueryTest::SetUp();
        forget_units();
        load_units();
        top = named("Top", "submodel", A("root"));
        refine(top, "enum_types",
               L({enumeration("colour", {"red", "green", "blue"}), enumeration("shape", {"square"})}));
        sub = named("S", "submodel", top);
        refine(sub, "enum_types", L({enumeration("grade", {"low", "high"})}));
        x = named("x", "variable", sub);
        y = named("y", "variable", top);
    }
    void TearDown() override {
        forget_units();
        ModelQueryTest::TearDown();
    }

    // A node with its label as its caption.
    Term named(const std::string& label, const char* cls, const Term& container) {
        const Term n = node(label, cls, container);
        name_node(n, A(label));
        return n;
    }
    static void refine(const Term& node, const char* key, const Term& value) {
        EXPECT_TRUE(has_new_class_refinement(node, of(key, value))) << key;
    }
    static Term enumeration(const char* type, std::initializer_list<const char*> members) {
        std::vector<Term> items;
        for (const char* m : members) items.push_back(A(m));
        return F("-", {A(type), Term::list(items)});
    }
    // A submodel's multiplication_spec setting.
    static Term setting(const char* key, const Term& value) { return F("=", {A(key), value}); }
    static void multiply(const Term& submodel, std::initializer_list<Term> settings) {
        refine(submodel, "multiplication_spec", L(settings));
    }

    Term top, sub, x, y;

protected:
    virtual void load_units() = 0;

private:
    static void forget_units() {
        for (const char* relation : {"baseline", "unit_definition", "longhand"}) facts().clear(Atom(relation), 2);
    }
};

}  // namespace eng::testing
