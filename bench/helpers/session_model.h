// A model as an editing session has it, for the press and drag
// benchmarks: a fresh store (as a new engine has it, the identifier
// counters back at the start), one top-level model with its box sizes and
// drawing area, shown in window .c1 with the display depths a new desktop
// window gets, and drawn there once.  The model is laid out in units of a
// row of 50: two compartments joined by a flow with its valve, a variable
// with an influence into the second compartment's function node, and the
// function nodes of both compartments and the variable (seven nodes and
// five arcs a unit); the last tenth of the units lie in an open submodel.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "diagram/window_drawing.h"
#include "editing/desktop.h"
#include "helpers/model_maker.h"
#include "model/change_log.h"
#include "model/containment.h"
#include "model/database.h"
#include "model/graphics_vocabulary.h"
#include "session/box_sizes.h"
#include "session/session_windows.h"
#include "terms/fact_store.h"

namespace eng::bench {

// Window shows Model, made current, with the display depths a new
// desktop window gets, and draws it whole; the front end must answer at
// once.
// How many parts Model holds directly.
inline std::size_t parts_of(const Term& model) {
    std::size_t parts = 0;
    has_part(model, Term::var(), [&] {
        ++parts;
        return false;
    });
    return parts;
}

inline void show_in_desktop_window(const Term& window, const Term& model) {
    create_window(window, model);
    make_current(window);
    const char* kinds[] = {"ghost_link", "influence", "variable", "flow", "compartment",
                           "submodel",   "caption",   "text",     "sections"};
    std::vector<Term> depths;
    list_to_vector(desktop_window_depths(), depths);
    for (std::size_t i = 0; i < depths.size(); ++i) set_display_depth(window, Term::atom(kinds[i]), depths[i]);
    redraw_window(window);
}

// The preference quickDrag answered 0, as a new installation has it: a
// move drags the boxes themselves, not their outlines.  Every other
// command goes on to the usual answers.
inline std::optional<std::string> preferences_as_installed(const std::string& command) {
    if (command.rfind("PrefValue ", 0) == 0 && command.size() > 10 &&
        command.compare(command.size() - 10, 10, " quickDrag") == 0)
        return "0";
    return std::nullopt;
}

struct SessionUnit {
    Term first, second, variable, flow, valve, influence;
};

struct SessionModel {
    Term top, submodel, window;
    std::vector<SessionUnit> units;  // those of the top level, row by row
    int nodes = 0;
};

class SessionModelBuilder {
public:
    static constexpr int per_row = 50, unit_width = 300, unit_height = 100, nodes_per_unit = 7;

    // About `nodes` nodes, the top level's units below `rows_above` empty
    // rows; the front end must answer at once while the window is drawn.
    SessionModel build(int nodes, int rows_above = 0) {
        empty_tree(Term::atom("library"));
        clear_database();
        kill_windows();
        facts().retractall(Term::compound("genint", {Term::var(), Term::var()}));
        SessionModel model;
        model.window = Term::atom(".c1");
        const int units = nodes / nodes_per_unit, inner = units / 10, outer = units - inner;
        const int rows = (outer + per_row - 1) / per_row + 4 + rows_above;
        const Term area = corners(0, 0, 100 + per_row * unit_width, 100 + rows * unit_height);
        model.top = maker_.node("submodel", Term::atom("root"), "Desktop");
        shape(model.top, "internal_extent", area);
        shape(model.top, "bounding_box", area);
        set_initial_box_sizes(model.top);
        model.submodel = maker_.node("submodel", model.top, "Inner");
        const int sub_y = 100 + (rows - 3) * unit_height;
        shape(model.submodel, "bounding_box", corners(50, sub_y, 650, sub_y + 200));
        shape(model.submodel, "internal_extent", corners(0, 0, 100 + per_row * unit_width, 400 + inner / per_row * unit_height));
        for (int u = 0; u < outer; ++u) model.units.push_back(unit(model.top, u, rows_above));
        for (int u = 0; u < inner; ++u) unit(model.submodel, u, 0);
        model.nodes = 2 + units * nodes_per_unit;
        show_in_desktop_window(model.window, model.top);
        // The change log is emptied as the end of a move does.
        fetch_update(Term::var(), [] { return false; });
        return model;
    }

    // The point of a unit's element in the window (the top level is the
    // window's own model, so its frame is the window's).
    static Term centre_of(const Term& element) {
        const Term centre = Term::var();
        query_model(Term::compound("graphical_info", {element, Term::atom("centre"), centre}));
        return centre.deref();
    }

private:
    static Term corners(int x1, int y1, int x2, int y2) {
        return Term::list({Term::integer(x1), Term::integer(y1), Term::integer(x2), Term::integer(y2)});
    }
    static void shape(const Term& element, const char* key, const Term& value) {
        has_new_graphical_attribute(element, of(key, value));
    }
    Term placed(const char* cls, const Term& container, int x, int y) {
        const Term n = maker_.node(cls, container, std::string(cls) + std::to_string(++named_));
        shape(n, "centre", Term::list({Term::integer(x), Term::integer(y)}));
        return n;
    }
    SessionUnit unit(const Term& container, int u, int rows_above) {
        const int x = 100 + (u % per_row) * unit_width, y = 100 + (u / per_row + rows_above) * unit_height;
        SessionUnit s;
        s.first = placed("compartment", container, x, y);
        s.second = placed("compartment", container, x + 150, y);
        s.variable = placed("variable", container, x + 75, y + 50);
        maker_.function_of(s.first, container, Term::integer(1));
        const Term fb = maker_.function_of(s.second, container, Term::integer(1));
        maker_.function_of(s.variable, container, Term::integer(2));
        s.flow = maker_.arc(s.first, s.second, "flow");
        shape(s.flow, "curve", Term::list({Term::integer(550), Term::integer(1000)}));
        s.valve = maker_.node("function", s.flow);
        has_new_graphical_attribute(s.valve, of("along", Term::integer(550)));
        has_new_class_refinement(s.valve, of("value", Term::integer(3)));
        s.influence = maker_.arc(s.variable, fb, "influence");
        shape(s.influence, "curve", Term::list({Term::integer(0), Term::integer(0)}));
        return s;
    }

    ModelMaker maker_;
    int named_ = 0;
};

}  // namespace eng::bench
