// Probe goals over loading a file into a window and placing inserted
// material: the load itself, the session test, the search for an already
// open file, the room search and the combined box with its fact, the
// canvas fitted after a load, and what an insertion does to its material
// (captions, position, ghosts left by a cut or copy).
#include "menus/inserted_material.h"
#include "menus/insertion_space.h"
#include "menus/model_loading.h"
#include "probe.h"
#include "terms/fact_store.h"

namespace eng::probe {
namespace {

void register_loading_goals() {
    register_probe_goal("stick_model_in", 4,
                        [](const Term& g) { return stick_model_in(g.arg(0), g.arg(1), g.arg(2), g.arg(3)); });
    register_probe_goal("is_session", 1, [](const Term& g) { return is_session(g.arg(0)); });
    register_probe_goal("check_if_already_open", 1, [](const Term& g) { return check_if_already_open(g.arg(0)); });
    register_probe_goal("relink_ghosts", 2, [](const Term& g) { return relink_ghosts(g.arg(0), g.arg(1)); });
    register_probe_relation("lost_ghost_in_seln", 2,
                            [](const Term& g, Cont k) { return lost_ghost_in_seln(g.arg(0), g.arg(1), k); });
}

void register_placing_goals() {
    register_probe_relation("find_space_for", 5, [](const Term& g, Cont k) {
        return find_space_for(g.arg(0), g.arg(1), g.arg(2), g.arg(3), g.arg(4), k);
    });
    register_probe_goal("merge_box", 1, [](const Term& g) { return merge_box(g.arg(0)); });
    register_probe_relation("combined_box_is", 1, [](const Term& g, Cont k) {
        return facts().enumerate(Term::compound("combined_box_is", {g.arg(0)}), k);
    });
    register_probe_goal("resize_canvas_for", 1, [](const Term& g) { return resize_canvas_for(g.arg(0)); });
}

void register_model_loading_probe_goals() {
    register_loading_goals();
    register_placing_goals();
}

const ProbeArea area(&register_model_loading_probe_goals);

}  // namespace
}  // namespace eng::probe
