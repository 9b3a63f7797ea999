// Small models for the input-link tests, built through the model
// vocabulary with a label for every element, answers shown by label.
// The compiler's outside test and the interaction's enumeration
// definitions are reached through editing's hooks, filled here as at
// start-up.  Every node of a submodel kind is named after its label.  The
// top-level model T has the default box sizes, by which the drawing finds
// the routes of links.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "compiler/editing_hooks.h"
#include "diagram/enum_definitions.h"
#include "model/hosts_and_ghosts.h"
#include "model/model_query_test_support.h"
#include "session/box_sizes.h"
#include "terms/fact_store.h"

namespace eng::testing {

class InputLinkTest : public ModelQueryTest {
public:
    void SetUp() override {
        ModelQueryTest::SetUp();
        provide_compiler_services();
        provide_enum_definitions();
        top = named("T", "submodel", A("root"));
        set_initial_box_sizes(top);
    }
    void TearDown() override {
        facts().clear(Atom("box_size_is"), 5);
        ModelQueryTest::TearDown();
    }

    Term named(const std::string& label, const char* cls, const Term& container) {
        const Term n = node(label, cls, container);
        name_node(n, A(label));
        return n;
    }
    static Term setting(const char* key, const Term& value) { return F("=", {A(key), value}); }
    static Term count(std::initializer_list<Term> sizes) { return setting("count", L(sizes)); }
    static Term kind(const char* type) { return setting("type", A(type)); }
    // A submodel with the given multiplication settings.
    Term submodel(const std::string& label, const Term& container, std::initializer_list<Term> settings = {}) {
        const Term s = named(label, "submodel", container);
        if (settings.size() > 0) refine(s, "multiplication_spec", L(settings));
        return s;
    }
    static void refine(const Term& node, const char* key, const Term& value) {
        EXPECT_TRUE(has_new_class_refinement(node, of(key, value))) << key;
    }
    // A component with its implicit function node (label_fn) beside it.
    Term with_function(const std::string& label, const char* cls, const Term& container) {
        const Term c = named(label, cls, container);
        const Term fn = node(label + "_fn", "function", container);
        arc(label + "_fn>", fn, c, "influence");
        return c;
    }
    static Term fn_of(const Term& host) {
        const Term fn = V();
        EXPECT_TRUE(implicit_function(host, fn));
        return fn.deref();
    }
    // An arc drawn by itself.
    Term drawn_arc(const std::string& label, const Term& from, const Term& to, const char* type) {
        const Term a = arc(label, from, to, type);
        EXPECT_TRUE(has_new_graphical_attribute(a, of("curve", Ints({0, 0}))));
        return a;
    }
    // A named relation link of one section.
    Term relation(const std::string& label, const Term& from, const Term& to) {
        const Term r = arc(label, from, to, "relation");
        name_arc(r, A(label));
        return r;
    }
    // A link chain of the given type through the given ends, one section
    // per pair, each section following the one before; the sections are
    // labelled label, label.2, label.3 ...
    std::vector<Term> chain(const std::string& label, const char* type, const std::vector<std::pair<Term, Term>>& ends) {
        std::vector<Term> sections;
        for (const auto& [from, to] : ends) {
            const std::string name = sections.empty() ? label : label + "." + std::to_string(sections.size() + 1);
            sections.push_back(arc(name, from, to, type));
            if (sections.size() > 1) tie(sections[sections.size() - 2], sections.back());
        }
        return sections;
    }
    Term border(const std::string& label, const Term& submodel) { return node(label, "border", submodel); }

    // Each answer of a relation, labelled.
    template <class Relation>
    Strings each_answer(const Term& shown_term, Relation&& relation) {
        return labels(shown_term, std::forward<Relation>(relation));
    }

    Term top;
};

}  // namespace eng::testing
