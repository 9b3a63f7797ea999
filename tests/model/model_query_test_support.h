// Shared fixture for the model-graph query tests: models built through the
// vocabulary with a short label for every element, and answers shown with
// those labels in place of the identifiers.
#pragma once

#include <map>
#include <string>

#include "vocabulary_test_support.h"

namespace eng::testing {

class ModelQueryTest : public VocabularyTest {
public:
    // A new node of a class in a container, known by its label.
    Term node(const std::string& label, const char* cls, const Term& container) {
        const Term n = V();
        EXPECT_TRUE(is_new_part_of(n, container)) << label;
        EXPECT_TRUE(has_new_class(n, A(cls))) << label;
        return known(label, n);
    }
    // A new arc of a type between two nodes.
    Term arc(const std::string& label, const Term& from, const Term& to, const char* type) {
        const Term a = V();
        EXPECT_TRUE(is_new_connector(a, ends(from, to))) << label;
        EXPECT_TRUE(has_new_type(a, A(type))) << label;
        return known(label, a);
    }
    // A node with a bounding box, or an arc with a curve: drawn by itself.
    static void draw(const Term& element) {
        const bool is_arc = element.as_atom().text().rfind("arc", 0) == 0;
        const Term geometry = is_arc ? of("curve", Ints({0, 0})) : of("bounding_box", Ints({0, 0, 10, 10}));
        EXPECT_TRUE(has_new_graphical_attribute(element, geometry));
    }
    static void name_node(const Term& node, const Term& name) {
        EXPECT_TRUE(has_new_class_refinement(node, of("name", name)));
    }
    static void name_arc(const Term& arc, const Term& name) { EXPECT_TRUE(has_new_attribute(arc, of("name", name))); }
    static void tie(const Term& prev, const Term& next) { EXPECT_TRUE(now_follows(next, prev)); }

    // A term shown with labels in place of the identifiers it holds.
    std::string label(const Term& term) const {
        std::string out;
        label_into(term, out);
        return out;
    }
    // Each answer of a relation with a continuation, as the labelled value
    // of one term.
    template <class Relation>
    Strings labels(const Term& shown_term, Relation&& relation) const {
        Strings out;
        relation([&] {
            out.push_back(label(shown_term));
            return false;
        });
        return out;
    }

private:
    Term known(const std::string& label, const Term& id) {
        labels_[show(id)] = label;
        return id.deref();
    }
    void label_into(const Term& term, std::string& out) const {
        show_into(term, out, [this](Atom a) {
            auto it = labels_.find(a.text());
            return it == labels_.end() ? a.text() : it->second;
        });
    }

    std::map<std::string, std::string> labels_;
};

}  // namespace eng::testing
