/*
 * Builds a top-level model with its window, either directly or by a round trip through the front
 * end. make_desktop sends the request, and while it waits the front end calls back into
 * make_desktop_for_front_end, which builds the model and fills the record desktop_wait points to.
 * Both building paths run make_model_and_window in an edit scope with a DesktopMaking declared
 * outside it, so on failure the model facts are taken back first and the session's share is
 * withdrawn after. make_desktop checks the front end's answer against the record before it binds
 * its arguments.
 */
#include "editing/desktop.h"

#include <array>
#include <cstdint>
#include <new>
#include <optional>
#include <utility>
#include <vector>

#include "editing/edit_scope.h"
#include "editing/new_components.h"
#include "editing/session_services.h"
#include "frontend/command_door.h"
#include "frontend/frontend_wrappers.h"
#include "frontend/protocol.h"
#include "model/node_vocabulary.h"
#include "terms/order.h"
#include "terms/unify.h"

namespace eng {
namespace {

const Atom of_atom("of"), name_key("name");

// Paired by index with desktop_window_depths(), so both must keep the same length and order:
// ghost_link gets 0, the seven from influence to text get 32, and sections gets showAll.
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

// A top-level model being made.  Unless kept, it goes again with the
// object: its facts are the edit scope's to take back, everything else
// made for it is withdrawn (withdraw_desktop/3).  The names are kept as
// they are made, since taking back undoes the bindings.
class DesktopMaking {
public:
    // The current window is read before anything is opened, since opening may change it. A Window
    // still unbound is ignored here and recorded later.
    explicit DesktopMaking(const Term& window) : current_before_(hooks::current_window()) { window_is(window); }
    // An exception from the withdrawal is swallowed, because one that left a destructor would end
    // the program.
    ~DesktopMaking() {
        if (kept_ || !model_) return;
        try {
            hooks::withdraw_desktop(*model_, window_, current_before_);
        } catch (...) {
        }
    }
    DesktopMaking(const DesktopMaking&) = delete;
    DesktopMaking& operator=(const DesktopMaking&) = delete;

    void model_is(const Term& model) {
        if (model.deref().is_atom()) model_ = model.deref();
    }
    void window_is(const Term& window) {
        if (window.deref().is_atom()) window_ = window.deref();
    }
    void keep() { kept_ = true; }
    const std::optional<Term>& current_before() const { return current_before_; }

private:
    std::optional<Term> current_before_;
    std::optional<Term> model_, window_;
    bool kept_ = false;
};

// What the front end's call back made while a MakeDesktopNode waits.
struct DesktopWait {
    std::optional<Term> model, window, current_before;
};

// Points into the stack frame of the innermost make_desktop in progress, null when there is none;
// a nested call puts the outer pointer back as it leaves.
DesktopWait* desktop_wait = nullptr;

bool make_model_and_window(DesktopMaking& making, const Term& node, const Term& window) {
    return as_one_edit([&] {
        const Term root = Term::atom("root");
        if (!make_node(root, Term::atom("desktop"), node)) return false;
        // Recorded at once, so that a failure in a later step finds the model to withdraw although
        // node's binding has been undone by then.
        making.model_is(node);
        if (!change_class(node, Term::var(), Term::atom("submodel"))) return false;
        const Term caption = Term::var();
        if (!has_class_refinement(node, Term::compound(of_atom, {Term(name_key), caption}))) return false;
        const auto [width, height] = hooks::initial_window_size();
        const Term area = Term::list({Term::integer(0), Term::integer(0), Term::integer(width), Term::integer(height)});
        if (!hooks::set_shape(node, Term::atom("internal_extent"), area) ||
            !hooks::set_shape(node, Term::atom("bounding_box"), area))
            return false;
        // Arguments count from 0, so node_refinement(n, fill_colour, c) is stored on n as
        // fill_colour of c.
        for (const Term& property : new_desktop_properties(node))
            if (!has_new_class_refinement(node, Term::compound(of_atom, {property.arg(1), property.arg(2)})))
                return false;
        // Session state comes once every model fact is in place, the ring
        // and the log once the window is there.
        hooks::set_initial_box_sizes(node);
        const bool opened = give_window(node, window);
        // Noted before the outcome is looked at, so that a window bound by an opening that then
        // failed is still withdrawn.
        making.window_is(window);
        if (!opened) return false;
        hooks::new_autosave(node, caption);
        return true;
    });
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
    DesktopWait wait;
    DesktopWait* const outer = std::exchange(desktop_wait, &wait);
    struct Restore {
        DesktopWait* outer;
        ~Restore() { desktop_wait = outer; }
    } restore{outer};
    const auto withdraw = [&] {
        if (!wait.model) return;
        try {
            hooks::withdraw_desktop(*wait.model, wait.window, wait.current_before);
        } catch (...) {
        }
    };
    // The count taken beforehand tells a memory shortage during the call back from an ordinary
    // failure, which only returns false.
    const std::uint64_t short_before = goals_short_of_memory();
    std::optional<DesktopNode> made;
    try {
        made = tk_make_desktop();
    } catch (...) {
        withdraw();
        throw;
    }
    if (!wait.model) {
        // The call back ran out of memory: the person hears of it here.
        if (goals_short_of_memory() != short_before) throw std::bad_alloc();
        return false;
    }
    // Reading wait.window relies on make_desktop_for_front_end filling model and window together.
    // identical compares without binding; unify touches the caller's terms only once both match.
    if (!made || !identical(made->model, *wait.model) || !identical(made->window, *wait.window) ||
        !unify(node, made->model) || !unify(window, made->window)) {
        withdraw();
        return false;
    }
    return true;
}

bool make_desktop_for_front_end(const Term& node, const Term& window, FunctionRef<void()> hand_back) {
    DesktopMaking making(window);
    if (!make_model_and_window(making, node, window)) return false;
    // Must come before keep(): if it raises, the destructor of making still withdraws the model,
    // and nothing has been noted for a waiting make_desktop.
    hand_back();
    making.keep();
    if (desktop_wait) {
        desktop_wait->model = node.deref();
        desktop_wait->window = window.deref();
        desktop_wait->current_before = making.current_before();
    }
    return true;
}

bool make_desktop_node(const Term& node, const Term& window) {
    DesktopMaking making(window);
    if (!make_model_and_window(making, node, window)) return false;
    making.keep();
    return true;
}

}  // namespace eng
