/*
 * Keeps two sets of facts about where the menus act and greys or enables the Edit menu entries to
 * suit. A press stores a context for its window; when the menu is about to be shown, that context
 * is copied into the single engine-wide one that menu commands read. The target alone, either an
 * object or a two-item list standing for a point, decides most entries. The engine-wide context is
 * therefore that of the menu prepared last, whichever window it belonged to.
 */
#include "interaction/edit_menu.h"

#include <optional>
#include <string>
#include <vector>

#include "diagram/window_titles.h"
#include "editing/connection_rules.h"
#include "frontend/file_commands.h"
#include "interaction/selection_abilities.h"
#include "model/class_catalogue.h"
#include "session/session_windows.h"
#include "terms/fact_store.h"
#include "terms/order.h"
#include "terms/unify.h"

namespace eng {

namespace {

const Atom will_be_a("menu_submodel_will_be"), is_a("menu_submodel_is"), use_pref_dir_a("use_pref_dir");

struct Context {
    Term model, target;
};

std::optional<Context> recorded_context(const Term& window) {
    const Term model = Term::var(), target = Term::var();
    if (!facts().first(Term::compound(will_be_a, {window, model, target}))) return std::nullopt;
    return Context{copy_term(model), copy_term(target)};
}

std::optional<Term> shown_model(const Term& window) {
    const Term model = Term::var();
    if (!shows_model(window, model)) return std::nullopt;
    return model.deref();
}

// Only the shape of the term is tested: a list of exactly two items counts as a point, whatever
// the items are.
bool is_point(const Term& target) {
    std::vector<Term> items;
    return list_to_vector(target, items) && items.size() == 2;
}

// The clipboard file lies in the preferences folder; without a known
// folder there is none to paste.
bool clipboard_exists() {
    const Term dir = Term::var();
    if (!facts().first(Term::compound(use_pref_dir_a, {dir})) || !dir.deref().is_atom()) return false;
    return my_file_exists(Term::atom_from_internal(dir.deref().as_atom().text() + "/clipboard.pl"));
}

void entry(const Term& model, const char* menu, const char* label, bool on) {
    hooks::update_ability(model, Term::atom("none"), Term::atom(menu), Term::atom(label), Term::integer(on ? 1 : 0));
}

}  // namespace

bool menu_submodel_will_be(const Term& window, const Term& model, const Term& target, Cont k) {
    return facts().enumerate(Term::compound(will_be_a, {window, model, target}), k);
}

void adjust_edit_menu(const Term& window, const Term& model, const Term& target) {
    // The window must be bound here, since an unbound one would match, and remove, the contexts of
    // all windows.
    facts().retractall(Term::compound(will_be_a, {window, Term::var(), Term::var()}));
    facts().assertz(Term::compound(will_be_a, {window, model, target}));
}

bool menu_submodel_is(const Term& model, const Term& target, Cont k) {
    return facts().enumerate(Term::compound(is_a, {model, target}), k);
}

bool menu_submodel_is(const Term& model, const Term& target) {
    return facts().first(Term::compound(is_a, {model, target}));
}

bool bar_edit_menu(const Term& window) {
    std::optional<Context> context = recorded_context(window);
    if (!context) {
        const std::optional<Term> model = shown_model(window);
        if (!model) return false;
        // With no recorded press the model stands as its own target, so not_model and at_point
        // come out false and the entries that need a point are greyed.
        context = Context{*model, *model};
    }
    const Term& model = context->model;
    const Term& target = context->target;
    // The old context goes whatever its model was, so that one fact at most is left for the menu
    // commands to find.
    facts().retractall(Term::compound(is_a, {Term::var(), Term::var()}));
    facts().assertz(Term::compound(is_a, {model, target}));

    const bool not_model = !identical(target, model);
    const bool at_point = is_point(target);
    const bool has_clip = clipboard_exists();
    if (!shows_model(window, model)) set_selection_abilities(model);
    const std::optional<Term> window_model = shown_model(window);
    if (!window_model) return false;

    const Term& wm = *window_model;
    const auto can = [&](const char* type) { return can_start(Term::atom(type), target); };
    // A point enables Flow without asking can_start; Influence and Role arrow ask it for points as
    // well.
    entry(wm, "edit.add", "Flow", at_point || can("flow"));
    entry(wm, "edit.add", "Influence", can("influence"));
    entry(wm, "edit.add", "{Role arrow}", can("relation"));
    entry(wm, "edit", "{Add/change component}", not_model);
    entry(model, "edit", "Paste", has_clip);
    entry(wm, "edit.add", "Compartment", find_type(target, Term::atom("cloud")) || at_point);
    for (const char* label :
         {"Variable", "Submodel", "State", "Event", "Squirt", "{Membership control}", "{Text box}"})
        entry(wm, "edit.add", label, at_point);
    return true;
}

}  // namespace eng
