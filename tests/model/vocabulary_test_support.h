// Shared fixture for the model vocabulary tests: term builders for the
// words' arguments, a small model built through the vocabulary, and a
// snapshot of the whole store to show that a refused word left no trace.
#pragma once

#include <cstdio>

#include "model/containment.h"
#include "model/graphics_vocabulary.h"
#include "model/link_chains.h"
#include "model/link_vocabulary.h"
#include "model/node_vocabulary.h"
#include "model_test_support.h"

namespace eng::testing {

inline std::string numbered(const char* prefix, int n) {
    char text[32];
    std::snprintf(text, sizeof text, "%s%05d", prefix, n);
    return text;
}
inline Term N(int n) { return A(numbered("node", n)); }
inline Term Arc(int n) { return A(numbered("arc", n)); }

// Key of Value; Key from Old to New; Key to New; the link ends from F to T.
inline Term of(std::string_view key, const Term& value) { return F("of", {A(key), value}); }
inline Term changed(std::string_view key, const Term& old_value, const Term& new_value) {
    return F("from", {A(key), F("to", {old_value, new_value})});
}
inline Term changed_to(std::string_view key, const Term& new_value) { return F("to", {A(key), new_value}); }
inline Term ends(const Term& from, const Term& to) { return F("to", {F("from", {from}), to}); }
inline Term pair(const Term& prev, const Term& next) { return F("-", {prev, next}); }

// Sets the unique-name counter of a prefix; -1 removes it (as at start-up).
inline void set_counter(const char* prefix, int64_t last) {
    facts().retractall(F("genint", {A(prefix), V()}));
    if (last >= 0) facts().assertz(F("genint", {A(prefix), I(last)}));
}
inline Strings counter(const char* prefix) {
    Strings out;
    const Term last = V();
    facts().enumerate(F("genint", {A(prefix), last}), [&] {
        out.push_back(show(last));
        return false;
    });
    return out;
}

// Every answer of a relation with a continuation, each as one binding.
template <class Relation>
Strings each(const Term& shown_term, Relation&& relation) {
    Strings out;
    relation([&] {
        out.push_back(show(shown_term));
        return false;
    });
    return out;
}

// Everything the store and the fact store hold about the first slots:
// records, placements, child lists, classes, geometry, ends, in- and
// out-lists, types, continuations, and the fact-store model facts.
inline Strings model_snapshot(int slots = 24) {
    Strings out;
    auto all = [&](const Term& pattern) {
        for (std::string& s : answers(pattern)) out.push_back(std::move(s));
    };
    StructDb& store = struct_db();
    all(F("subsystem", {A("root"), V()}));
    for (int i = 0; i < slots; ++i) {
        const Term n = N(i), a = Arc(i);
        if (store.node_exists(n.as_atom())) out.push_back("is_node(" + show(n) + ")");
        if (store.arc_exists(a.as_atom())) out.push_back("is_arc(" + show(a) + ")");
        for (const Term& e : {n, a}) {
            all(F("subsystem", {V(), e}));
            all(F("subsystem", {e, V()}));
            all(F("graphical_info", {e, V(), V()}));
        }
        all(F("node_class", {n, V()}));
        all(F("connection", {n, V(), V()}));
        all(F("connection", {V(), n, V()}));
        all(F("connection", {V(), V(), a}));
        all(F("arc_type", {a, V()}));
        all(F("continues", {V(), a}));
        all(F("continues", {a, V()}));
    }
    for (const char* relation : {"node_refinement", "node_attribute", "arc_info"}) all(F(relation, {V(), V(), V()}));
    for (const char* legacy : {"bowtie", "course"}) all(F("graphical_info", {V(), A(legacy), V()}));
    return out;
}

class VocabularyTest : public ModelStoreTest {
public:
    void SetUp() override {
        ModelStoreTest::SetUp();
        set_counter("node", -1);
        set_counter("arc", -1);
    }

    // Places a new node of a class in a container.
    static void make_node(const Term& node, const char* cls, const Term& container) {
        ASSERT_TRUE(is_new_part_of(node, container));
        ASSERT_TRUE(has_new_class(node, A(cls)));
    }
    // Makes a typed arc.
    static void make_arc(const Term& arc, const Term& from, const Term& to, const char* type = "influence") {
        ASSERT_TRUE(is_new_connector(arc, ends(from, to)));
        ASSERT_TRUE(has_new_type(arc, A(type)));
    }
};

}  // namespace eng::testing
