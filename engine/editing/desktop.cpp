#include "editing/desktop.h"

#include <array>
#include <vector>

#include "editing/edit_scope.h"
#include "editing/new_components.h"
#include "editing/session_services.h"
#include "frontend/command_door.h"
#include "frontend/frontend_wrappers.h"
#include "model/node_vocabulary.h"
#include "terms/unify.h"

namespace eng {
namespace {

const Atom of_atom("of"), name_key("name");

constexpr std::array<const char*, 9> depth_kinds{"ghost_link", "influence", "variable", "flow", "compartment",
                                                 "submodel",   "caption",   "text",     "sections"};

// The colour the front end gives a new canvas, as it comes.
Term canvas_default_colour() { return Term::atom_from_internal(safe_tcl_eval(Term::list({Term::atom("CanvasDefBG")}))); }

bool give_window(const Term& node, const Term& window) {
    if (!window.deref().is_var()) {
        hooks::create_window(window, node);
        hooks::suspend_display();
        return true;
    }
    const Term depths = desktop_window_depths();
    if (!hooks::new_window_for(node, node, window, depths, Term::integer(1))) return false;
    std::vector<Term> values;
    list_to_vector(depths, values);
    for (std::size_t i = 0; i < depth_kinds.size(); ++i)
        hooks::set_display_depth(window, Term::atom(depth_kinds[i]), values[i]);
    hooks::redraw_window(window);
    return true;
}

}  // namespace

Term desktop_window_depths() {
    std::vector<Term> depths{Term::integer(0)};
    for (int i = 0; i < 7; ++i) depths.push_back(Term::integer(32));
    depths.push_back(Term::atom("showAll"));
    return Term::list(depths);
}

std::vector<Term> new_desktop_properties(const Term& node) {
    return {Term::compound("node_refinement", {node, Term::atom("fill_colour"), canvas_default_colour()})};
}

bool make_desktop(const Term& node, const Term& window) {
    const std::optional<DesktopNode> made = tk_make_desktop();
    return made && unify(node, made->model) && unify(window, made->window);
}

bool make_desktop_node(const Term& node, const Term& window) {
    return as_one_edit([&] {
        const Term root = Term::atom("root");
        if (!make_node(root, Term::atom("desktop"), node)) return false;
        if (!change_class(node, Term::var(), Term::atom("submodel"))) return false;
        const Term caption = Term::var();
        if (!has_class_refinement(node, Term::compound(of_atom, {Term(name_key), caption}))) return false;
        const auto [width, height] = hooks::initial_window_size();
        const Term area = Term::list({Term::integer(0), Term::integer(0), Term::integer(width), Term::integer(height)});
        if (!hooks::set_shape(node, Term::atom("internal_extent"), area) ||
            !hooks::set_shape(node, Term::atom("bounding_box"), area))
            return false;
        for (const Term& property : new_desktop_properties(node))
            if (!has_new_class_refinement(node, Term::compound(of_atom, {property.arg(1), property.arg(2)})))
                return false;
        // Session state comes once every model fact is in place, the log
        // once the window is there: a failed attempt leaves no log behind.
        hooks::set_initial_box_sizes(node);
        if (!give_window(node, window)) return false;
        hooks::new_autosave(node, caption);
        return true;
    });
}

}  // namespace eng
