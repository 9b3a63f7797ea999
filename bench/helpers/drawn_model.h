// A drawn model for the drag benchmarks: an empty store with one top-level
// submodel whose box and drawing area are given.
#pragma once

#include "diagram/component_boxes.h"
#include "helpers/model_maker.h"
#include "model/database.h"
#include "session/box_sizes.h"
#include "session/session_windows.h"

namespace eng::bench {

// Sets a graphical attribute of an element.
inline void shape(const Term& element, const char* key, const Term& value) {
    set_shape(element, Term::atom(key), value);
}

// Clears the store and the windows and makes the top-level model.
inline Term fresh_drawn_model(ModelMaker& m, const Term& extent) {
    empty_tree(Term::atom("library"));
    clear_database();
    kill_windows();
    const Term top = m.node("submodel", Term::atom("root"));
    set_initial_box_sizes(top);
    shape(top, "bounding_box", extent);
    shape(top, "internal_extent", extent);
    return top;
}

}  // namespace eng::bench
