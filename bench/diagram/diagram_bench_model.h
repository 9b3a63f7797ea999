// A diagram for drawing benchmarks, made through the model vocabulary: a
// top-level model laid out in a grid of units, each unit two compartments
// joined by a flow with its valve and a variable with an influence into the
// second compartment's function node, and one open submodel holding units
// of its own.  Every compartment, variable and valve has a value, so
// everything draws complete.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "helpers/model_maker.h"
#include "model/graphics_vocabulary.h"
#include "session/box_sizes.h"

namespace eng {

struct DiagramBenchModel {
    Term top, submodel;
    int components = 0;  // compartments, flows, variables, influences and the submodel
};

class DiagramBenchBuilder {
public:
    // About `components` components: units of five, a tenth of them
    // inside the submodel.
    DiagramBenchModel build(int components) {
        DiagramBenchModel model;
        model.top = maker_.node("submodel", Term::atom("root"), "Bench");
        set_initial_box_sizes(model.top);
        const int units = components / 5, inner_units = units / 10;
        model.submodel = maker_.node("submodel", model.top, "Inner");
        shape(model.submodel, "bounding_box", {50, 50, 650, 250});
        shape(model.submodel, "internal_extent", {0, 0, 1200, 400});
        for (int u = 0; u < inner_units; ++u) unit(model.submodel, u);
        for (int u = inner_units; u < units; ++u) unit(model.top, u + 6);
        model.components = units * 5 + 1;
        return model;
    }

private:
    static Term ints(std::initializer_list<int> values) {
        std::vector<Term> items;
        for (int v : values) items.push_back(Term::integer(v));
        return Term::list(items);
    }
    static void shape(const Term& element, const char* key, std::initializer_list<int> values) {
        has_new_graphical_attribute(element, of(key, ints(values)));
    }
    Term placed(const char* cls, const Term& container, int x, int y) {
        const Term n = maker_.node(cls, container, std::string(cls) + std::to_string(++named_));
        shape(n, "centre", {x, y});
        return n;
    }
    // One unit in a row of four units a line, 300 by 100 each.
    void unit(const Term& container, int u) {
        const int x = 100 + (u % 4) * 300, y = 100 + (u / 4) * 100;
        const Term a = placed("compartment", container, x, y);
        const Term b = placed("compartment", container, x + 150, y);
        const Term v = placed("variable", container, x + 75, y + 50);
        maker_.function_of(a, container, Term::integer(1));
        const Term fb = maker_.function_of(b, container, Term::integer(1));
        maker_.function_of(v, container, Term::integer(2));
        const Term flow = maker_.arc(a, b, "flow");
        shape(flow, "curve", {550, 1000});
        const Term valve = maker_.node("function", flow);
        has_new_graphical_attribute(valve, of("along", Term::integer(550)));
        has_new_class_refinement(valve, of("value", Term::integer(3)));
        const Term influence = maker_.arc(v, fb, "influence");
        shape(influence, "curve", {0, 0});
    }

    ModelMaker maker_;
    int named_ = 0;
};

}  // namespace eng
