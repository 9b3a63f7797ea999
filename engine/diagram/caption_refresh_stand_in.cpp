#include "diagram/caption_refresh_stand_in.h"

#include <vector>

#include "diagram/session_access.h"
#include "frontend/canvas_editing.h"
#include "model/captions.h"
#include "model/drawing_containment.h"
#include "model/graph_reading.h"
#include "model/hosts_and_ghosts.h"
#include "model/vocabulary_terms.h"

namespace eng {

namespace {

const Atom hide_contents_a("hide_contents");

// Every window-to-model pair, as a snapshot.
std::vector<std::pair<Term, Term>> shown_models() {
    std::vector<std::pair<Term, Term>> out;
    const Term window = Term::var(), model = Term::var();
    hooks::shows_model(window, model, [&] {
        out.emplace_back(window.deref(), model.deref());
        return false;
    });
    return out;
}

// The models whose windows draw the element: its container, then each
// model above it as long as the one below does not hide its contents.
std::vector<Atom> drawing_levels(Atom element) {
    std::vector<Atom> levels;
    const std::vector<Atom> containers = containers_of(element);
    if (containers.empty()) return levels;
    for (Atom level : enclosing(containers.front())) {
        if (level == vocabulary::names::root) break;
        levels.push_back(level);
        if (graph::has_graphic(level, hide_contents_a)) break;
    }
    return levels;
}

}  // namespace

void update_captions(const Term& element) {
    auto e = vocabulary::atom_of(element);
    if (!e || hooks::display_suspended() || !appears(element)) return;
    const Term caption = Term::var();
    if (!caption_for(element, caption)) return;
    const std::vector<Atom> levels = drawing_levels(*e);
    for (const auto& [window, model] : shown_models()) {
        if (!model.is_atom()) continue;
        for (Atom level : levels)
            if (model.as_atom() == level) change_text_to(window, element, caption);
    }
}

}  // namespace eng
