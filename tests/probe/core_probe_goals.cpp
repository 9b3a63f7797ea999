// Probe goals over the engine core.
#include "frontend/command_door.h"
#include "frontend/front_lists.h"
#include "frontend/frontend_wrappers.h"
#include "frontend/messages.h"
#include "frontend/protocol.h"
#include "text/text_relations.h"
#include "terms/unify.h"
#include "probe.h"

namespace eng::probe {
namespace {

// Runs front-end functions as probe goals, converting between terms and plain C++ values where the
// signatures need it. Returned values are unified with the goal's trailing arguments, and a
// missing optional result makes the goal fail. The exception is any_tcl_eval, whose missing reply
// becomes the integer -1 through the helper here.
Term codes_or_minus_one(const std::optional<std::string>& reply) {
    // An empty string still counts as a reply and goes through code_list; only an absent optional
    // gives -1.
    return reply ? code_list(*reply) : Term::integer(-1);
}

// Tries the code list reading first, then the atom's own text, and writes out any other term, so
// every kind of term has a route to a string.
std::string text_of(const Term& t) {
    if (auto codes = code_list_text(t)) return *codes;
    return t.is_atom() ? t.as_atom().text() : sys_write_to_chars(t);
}

}  // namespace

namespace {

void register_core_probe_goals() {
    // A missing reply does not fail the goal by itself: with an unbound third argument, the goal
    // succeeds and binds it to -1.
    register_probe_goal("any_tcl_eval", 3, [](const Term& g) {
        return unify(g.arg(2), codes_or_minus_one(any_tcl_eval(g.arg(0), static_cast<int>(g.arg(1).as_int()))));
    });
    register_probe_goal("safe_tcl_eval", 2,
                        [](const Term& g) { return unify(g.arg(1), code_list(safe_tcl_eval(g.arg(0)))); });
    register_probe_goal("chop_list", 2, [](const Term& g) {
        const auto elements = chop_list(text_of(g.arg(0)));
        return elements && unify(g.arg(1), code_lists(*elements));
    });
    register_probe_goal("query", 5, [](const Term& g) {
        return query(g.arg(0), g.arg(1).as_atom().text(), g.arg(2).as_atom().text(), g.arg(3), g.arg(4));
    });
    register_probe_goal("expand_message", 2,
                        [](const Term& g) { return unify(g.arg(1), code_list(expand_message(g.arg(0)))); });
    // Arity separates this from the two-argument form above. Here the text comes back as an
    // optional term, so it is unified without code_list, and its absence fails the goal.
    register_probe_goal("expand_message", 3, [](const Term& g) {
        const auto text = expand_message(g.arg(0), g.arg(1));
        return text && unify(g.arg(2), *text);
    });
    register_probe_goal("gtrace", 0, [](const Term&) { return gtrace(); });
    // Both arguments are outputs. They are unified after tk_make_desktop has run, so a mismatch
    // fails the goal only once the call has been made.
    register_probe_goal("tk_make_desktop", 2, [](const Term& g) {
        const auto made = tk_make_desktop();
        return made && unify(g.arg(0), made->model) && unify(g.arg(1), made->window);
    });
    register_probe_goal("get_file_name", 5, [](const Term& g) {
        return unify(g.arg(4), get_file_name(g.arg(0), g.arg(1), g.arg(2), g.arg(3)));
    });
    register_probe_goal("tk_get_pref", 2, [](const Term& g) { return unify(g.arg(1), tk_get_pref(g.arg(0))); });
    register_probe_goal("list_matching_files", 2, [](const Term& g) {
        const auto files = list_matching_files(g.arg(0));
        return files && unify(g.arg(1), Term::list(*files));
    });
    register_probe_goal("tk_cursor_is", 1, [](const Term& g) { return tk_cursor_is(g.arg(0)); });
    register_probe_goal("tk_callback", 1, [](const Term& g) { return tk_callback(g.arg(0)); });
    register_probe_goal("tk_append_callback", 1, [](const Term& g) { return tk_append_callback(g.arg(0)); });
}

const ProbeArea area(&register_core_probe_goals);

}  // namespace
}  // namespace eng::probe
