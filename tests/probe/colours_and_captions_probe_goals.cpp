// Probe goals over completeness, colour keys and highlights, the caption
// focus, multiplicity marks and captions.  draws_complete/1 is registered
// with the connection rules, which ask it through model editing's hook.
#include "diagram/caption_drawing.h"
#include "diagram/caption_focus.h"
#include "diagram/completeness.h"
#include "diagram/highlights.h"
#include "diagram/multiplicity_marks.h"
#include "probe.h"

namespace eng::probe {
namespace {

// Most of these are plain tests that answer once. Outputs such as those of pick_var and pair_off
// can reach the query just through the terms passed in, as the lambdas return nothing but success
// or failure.
void register_completeness_goals() {
    register_probe_goal("complete", 1, [](const Term& g) { return complete(g.arg(0)); });
    register_probe_goal("test_complete", 1, [](const Term& g) { return test_complete(g.arg(0)); });
    register_probe_goal("check_complete", 1, [](const Term& g) { return check_complete(g.arg(0)); });
    register_probe_goal("checks_out_locally", 1, [](const Term& g) { return checks_out_locally(g.arg(0)); });
    register_probe_goal("sieve_all_events", 4, [](const Term& g) {
        return sieve_all_events(g.arg(0), g.arg(1), g.arg(2), g.arg(3));
    });
    register_probe_goal("pick_var", 4,
                        [](const Term& g) { return pick_var(g.arg(0), g.arg(1), g.arg(2), g.arg(3)); });
    register_probe_goal("pair_off", 3, [](const Term& g) { return pair_off(g.arg(0), g.arg(1), g.arg(2)); });
    // Registered as a relation: represents receives the continuation k and can call it for one
    // solution after another. As a plain goal it would stop at a single answer.
    register_probe_relation("represents", 4, [](const Term& g, Cont k) {
        return represents(g.arg(0), g.arg(1), g.arg(2), g.arg(3), k);
    });
}

// The goals that change colours or focus return a bool like the ones that read them, so a query
// can tell a refused change from a completed one.
void register_colour_goals() {
    register_probe_goal("highlight", 2, [](const Term& g) { return highlight(g.arg(0), g.arg(1)); });
    register_probe_goal("normalize", 1, [](const Term& g) { return normalize(g.arg(0)); });
    register_probe_goal("update_color", 1, [](const Term& g) { return update_color(g.arg(0)); });
    register_probe_goal("change_color", 2, [](const Term& g) { return change_color(g.arg(0), g.arg(1)); });
    register_probe_goal("normal_colour_for", 2,
                        [](const Term& g) { return normal_colour_for(g.arg(0), g.arg(1)); });
    register_probe_goal("get_flash", 2, [](const Term& g) { return get_flash(g.arg(0), g.arg(1)); });
    register_probe_goal("give_focus", 1, [](const Term& g) { return give_focus(g.arg(0)); });
    // has_focus takes a continuation although give_focus above does not, so a query may leave its
    // argument open and be given solutions to try in turn.
    register_probe_relation("has_focus", 1, [](const Term& g, Cont k) { return has_focus(g.arg(0), k); });
}

// The caption commit goals have a function of this same name. Both sit in unnamed namespaces,
// which keeps them separate at link time; moving either out would make the names clash.
void register_caption_goals() {
    register_probe_goal("multiple_draw", 2, [](const Term& g) { return multiple_draw(g.arg(0), g.arg(1)); });
    register_probe_goal("mention", 3, [](const Term& g) { return mention(g.arg(0), g.arg(1), g.arg(2)); });
    // All eight arguments go to add_caption in their query order, so a change to its parameter
    // order changes the meaning of existing queries as well.
    register_probe_goal("add_caption", 8, [](const Term& g) {
        return add_caption(g.arg(0), g.arg(1), g.arg(2), g.arg(3), g.arg(4), g.arg(5), g.arg(6), g.arg(7));
    });
    register_probe_goal("rotate_compass", 2, [](const Term& g) { return rotate_compass(g.arg(0), g.arg(1)); });
}

void register_colours_and_captions_probe_goals() {
    register_completeness_goals();
    register_colour_goals();
    register_caption_goals();
}

// Passes the gathering function to ProbeArea, so a new group in this file also needs a call in
// that function.
const ProbeArea area(&register_colours_and_captions_probe_goals);

}  // namespace
}  // namespace eng::probe
