// Probe goals over model windows on the front end: opening one, its title
// and short file name (a code list), titles and captions shown again, the
// menu entries of a model's windows, and the front-end settings that are
// not drawing.
#include "diagram/front_end_settings.h"
#include "diagram/window_titles.h"
#include "probe.h"
#include "terms/unify.h"

namespace eng::probe {
namespace {

void register_window_title_goals() {
    register_probe_goal("add_window", 9, [](const Term& g) {
        return add_window(g.arg(0), g.arg(1), g.arg(2), g.arg(3), g.arg(4), g.arg(5), g.arg(6), g.arg(7), g.arg(8));
    });
    register_probe_goal("make_header", 2, [](const Term& g) {
        const std::optional<Term> title = make_header(g.arg(0));
        return title && unify(g.arg(1), *title);
    });
    register_probe_goal("quick_file", 2, [](const Term& g) {
        const std::optional<std::string> name = quick_file(g.arg(0));
        return name && unify_codes(g.arg(1), *name);
    });
    register_probe_goal("reset_titles", 1, [](const Term& g) { return reset_titles(g.arg(0)); });
    register_probe_goal("update_captions", 1, [](const Term& g) { return update_captions(g.arg(0)); });
    register_probe_goal("update_ability", 5, [](const Term& g) {
        return update_ability(g.arg(0), g.arg(1), g.arg(2), g.arg(3), g.arg(4));
    });
}

void register_setting_goals() {
    register_probe_goal("cursor_is", 1, [](const Term& g) { return cursor_is(g.arg(0)); });
    register_probe_goal("callback", 1, [](const Term& g) { return callback(g.arg(0)); });
    register_probe_goal("append_callback", 1, [](const Term& g) { return append_callback(g.arg(0)); });
    register_probe_goal("display_area", 1, [](const Term& g) { return display_area(g.arg(0)); });
    register_probe_goal("display_mode", 1, [](const Term& g) { return display_mode(g.arg(0)); });
    register_probe_goal("display_menu", 1, [](const Term& g) { return display_menu(g.arg(0)); });
}

void register_window_titles_probe_goals() {
    register_window_title_goals();
    register_setting_goals();
}

const ProbeArea area(&register_window_titles_probe_goals);

}  // namespace
}  // namespace eng::probe
