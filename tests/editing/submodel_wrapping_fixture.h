// Models for wrapping components into a submodel and dissolving one: a
// top-level model T (area 800 x 480) in the drawing style sd, drawn
// components and submodels, and readings of the chains that cross a
// border, each element shown by its label, a new border node as B.Parent
// and a new section as (From>To).
#pragma once

#include <algorithm>
#include <string>

#include "editing/model_lookups.h"
#include "input_link_fixture.h"
#include "model/change_log.h"
#include "session/drawing_style.h"
#include "terms/fact_store.h"

namespace eng::testing {

class SubmodelWrapping : public InputLinkTest {
public:
    void SetUp() override {
        InputLinkTest::SetUp();
        provide_drawing_style();
        change_style(A("sd"));
        shape(top, "internal_extent", Ints({0, 0, 800, 480}));
    }
    void TearDown() override {
        facts().retractall(F("style_is", {V()}));
        InputLinkTest::TearDown();
    }

    static void shape(const Term& element, const char* key, const Term& value) {
        EXPECT_TRUE(has_new_graphical_attribute(element, of(key, value))) << key;
    }
    // A component drawn by itself: a submodel with a box, anything else
    // at a centre.
    Term drawn(const std::string& label, const char* cls, const Term& container) {
        const Term n = named(label, cls, container);
        if (std::string(cls) == "submodel") shape(n, "bounding_box", Ints({300, 100, 500, 300}));
        else shape(n, "centre", Ints({100, 100}));
        return n;
    }
    // The variables V, u1 and u2 and the compartments X and C, drawn in T
    // in this order.
    void draw_components() {
        v = drawn("V", "variable", top);
        u1 = drawn("u1", "variable", top);
        u2 = drawn("u2", "variable", top);
        x = drawn("X", "compartment", top);
        c = drawn("C", "compartment", top);
    }

    std::string desc(const Term& element) {
        const std::string known = label(element);
        if (known.rfind("node", 0) == 0) {
            const Term container = V(), cls = V();
            if (!is_part_of(element, container) || !has_class(element, cls)) return "gone " + known;
            return (cls.deref().is_atom(Atom("border")) ? "B." : show(cls) + ".") + desc(container);
        }
        if (known.rfind("arc", 0) == 0) return route(element);
        return known;
    }
    // An arc's ends, whatever it is known by.
    std::string route(const Term& arc) {
        const Term from = V(), to = V();
        if (!is_connector(arc, ends(from, to))) return "gone " + label(arc);
        return "(" + desc(from) + ">" + desc(to) + ")";
    }
    std::string start_of(const Term& arc) {
        const Term from = V();
        return is_connector(arc, ends(from, V())) ? desc(from) : "none";
    }
    std::string end_of(const Term& arc) {
        const Term to = V();
        return is_connector(arc, ends(V(), to)) ? desc(to) : "none";
    }
    // What follows an arc, and what it follows, sorted.
    Strings successors(const Term& arc) {
        Strings out;
        const Term next = V();
        follows(next, arc, [&] {
            out.push_back(desc(next));
            return false;
        });
        std::sort(out.begin(), out.end());
        return out;
    }
    std::string predecessor(const Term& arc) {
        const Term prev = V();
        return follows(arc, prev) ? desc(prev) : "none";
    }
    // A submodel's link equivalences, each Prev-Next, in their sorted order.
    Strings crossings(const Term& submodel) {
        Strings out;
        const Term pairs = V();
        if (!has_link_equivalences(submodel, pairs)) return out;
        for (const Term& p : lookups::list_items(pairs))
            out.push_back(desc(p.deref().arg(0)) + "-" + desc(p.deref().arg(1)));
        return out;
    }
    Strings parts_of(const Term& container) {
        Strings out;
        const Term part = V();
        has_part(container, part, [&] {
            out.push_back(desc(part));
            return false;
        });
        std::sort(out.begin(), out.end());
        return out;
    }
    // The nodes placed on a line, each with its value ('-' for none).
    Strings placed_on(const Term& line) {
        Strings out;
        const Term part = V();
        has_part(line, part, [&] {
            const Term value = V();
            out.push_back(label(part) + (has_class_refinement(part, of("value", value)) ? "=" + show(value) : "=-"));
            return false;
        });
        std::sort(out.begin(), out.end());
        return out;
    }
    std::string name_of(const Term& arc) {
        const Term name = V();
        return has_attribute(arc, of("name", name)) ? show(name) : "none";
    }
    static void refine_model(const Term& node, const char* key, const Term& value) {
        EXPECT_TRUE(has_new_model_refinement(node, of(key, value))) << key;
    }
    std::string model_value(const Term& node, const char* key) {
        const Term value = V();
        return has_model_refinement(node, of(key, value)) ? label(value) : "none";
    }
    static bool exists(const Term& element) {
        return is_part_of(element, V()) || is_connector(element, ends(V(), V()));
    }
    // The drained log, undone, gives back the model as it was (a node taken
    // out and put back comes last among its container's parts, so the
    // facts are compared as sets).
    static void expect_log_undoes_to(Strings before, int slots = 60) {
        undo_entries(drain_log());
        Strings after = model_snapshot(slots);
        std::sort(before.begin(), before.end());
        std::sort(after.begin(), after.end());
        EXPECT_EQ(after, before);
    }

    Term v, u1, u2, x, c;
};

}  // namespace eng::testing
